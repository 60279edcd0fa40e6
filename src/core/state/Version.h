// SPDX-License-Identifier: GPL-3.0-or-later
// The program's version: major 1, minor 74, shown as "1.74".
#pragma once

#include <QString>

constexpr int VersionMajor = 1;
constexpr int VersionMinor = 74;

inline QString VersionText()
{
    return QStringLiteral("%1.%2").arg(VersionMajor).arg(VersionMinor);
}
