// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start: the single-instance hand-off, the splash, the main window, the file named
// on the command line and the first-run question.
#pragma once

struct Program;

int RunTagsmith(int argc, char **argv);
// The first-run question: asked once, "FirstRun" stored as False before it is asked; Yes shows
// the Options dialog.
void AskFirstRunQuestion(Program &program);
