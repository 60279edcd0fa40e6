// SPDX-License-Identifier: GPL-3.0-or-later
// Every test program's processes live in a home of their own: HOME, the settings and the cache
// folders point into a fresh temporary folder that lasts as long as the program.
#pragma once

#include <QTemporaryDir>

#include <cstdlib>

inline void UseTemporaryHome(const QTemporaryDir &home)
{
    ::setenv("HOME", qPrintable(home.path()), 1);
    ::setenv("XDG_CONFIG_HOME", qPrintable(home.path() + QStringLiteral("/.config")), 1);
    ::setenv("XDG_CACHE_HOME", qPrintable(home.path() + QStringLiteral("/.cache")), 1);
    ::setenv("XDG_STATE_HOME", qPrintable(home.path() + QStringLiteral("/.local/state")), 1);
}
