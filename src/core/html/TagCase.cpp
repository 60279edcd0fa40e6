// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/TagCase.h"

// Converts the whole string by QString's own rules, independent of the user's locale.
QString ApplyTagCase(TagCase tagCase, const QString &text)
{
    return tagCase == TagCase::Lower ? text.toLower() : text.toUpper();
}
