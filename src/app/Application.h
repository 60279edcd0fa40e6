// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start: the single-instance hand-off, the splash, the main window, the file named
// on the command line and the first-run question.
#pragma once

int RunTagsmith(int argc, char **argv);
