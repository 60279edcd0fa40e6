// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's library exports to the executable that loads it.
#include "app/Application.h"
#include "launcher/Launch.h"

#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT int TagsmithProgramMain(QWidget *splash, const QString &commandLine, int splashMs)
{
    return RunProgram(splash, commandLine, splashMs);
}

static_assert(std::is_same_v<decltype(&TagsmithProgramMain), ProgramEntry>);
