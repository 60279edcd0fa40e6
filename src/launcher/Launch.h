// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as the executable runs it, before the browser engine is loaded: the command
// line, the single-instance hand-off, the splash; then the rest of the program, which links the
// engine, is loaded from its library and run while the splash shows. A second start that hands
// its file over ends without ever loading the engine.
#pragma once

class QString;
class QWidget;

int RunTagsmith(int argc, char **argv);

// The rest of the program, as its library exports it: the main window and the file named on the
// command line once the splash has shown for its time (splashMs left of it), then the event loop.
using ProgramEntry = int (*)(QWidget *splash, const QString &commandLine, int splashMs);
inline constexpr const char *ProgramEntryName = "TagsmithProgramMain";
