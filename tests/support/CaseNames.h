// SPDX-License-Identifier: GPL-3.0-or-later
// Names of table rows as GoogleTest takes them for parameterised tests: letters and digits, the
// rest made "_", so a failure reads as the row's own words.
#pragma once

#include <cctype>
#include <string>

inline std::string CaseName(const char *name)
{
    std::string result = name;
    for (char &c : result)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return result;
}
