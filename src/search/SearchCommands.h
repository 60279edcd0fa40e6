// SPDX-License-Identifier: GPL-3.0-or-later
// The search commands on the main window's active editor: Find Next (F3) and the engine's call on
// the active text box. The engine itself is FindNext in core/; the dialogs are frmFind and
// frmReplace, opened by ShowSearchDialog (SearchDialog.h).
#pragma once

struct Program;

// Find Next in the text box of the main window's active editor window.
void FindNext(Program &program);
// The Find Next command (F3): searches again, or opens the Find dialog while there is no search text.
void FindNextCommand(Program &program);
// Closes the Find or Replace dialog if one is open (the last document has closed).
void CloseSearchDialogs(Program &program);
