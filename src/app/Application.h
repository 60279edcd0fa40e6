// SPDX-License-Identifier: GPL-3.0-or-later
// The program once the splash shows: the main window, the file named on the command line and the
// first-run question, then the event loop.
#pragma once

class QString;
class QWidget;
struct Program;

int RunProgram(QWidget *splash, const QString &commandLine, int splashMs);
// The first-run question: asked once, "FirstRun" stored as False before it is asked; Yes shows
// the Options dialog.
void AskFirstRunQuestion(Program &program);
