// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu's commands on a text box, shared by the editor window and the main window's
// toolbar: Cut, Copy, Paste, Undo, Redo and Select All.
#pragma once

class TextBox;

void Cut(TextBox *text);
void Copy(TextBox *text);
// Replaces the selection with the clipboard's text; with no text there, the selection is deleted.
void Paste(TextBox *text);
void Undo(TextBox *text);
void Redo(TextBox *text);
void SelectAll(TextBox *text);
