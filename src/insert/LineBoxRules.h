// SPDX-License-Identifier: GPL-3.0-or-later
// Behaviours the small dialogs' line boxes share: typing limited to some characters (the number
// boxes take digits only, the colour picker's hex box hexadecimal digits) and select-all on focus.
// Reading a number box is NumberBoxValue (core/NumberBox.h).
#pragma once

class QChar;
class QLineEdit;

// Installs the number boxes' typing rule on the box: typed characters other than digits are
// discarded, Backspace passes. Pasted text is not filtered; keys that type no character (arrows and
// Ctrl with them, Home and End, Ctrl+Insert, Delete, Tab, Enter for the default button) pass.
void AcceptDigitsOnly(QLineEdit *box);
// Installs a typing rule of the same kind with another test for the typed character.
void AcceptTypedOnly(QLineEdit *box, bool (*accepts)(QChar typed));
// Selects the whole text of the box when it receives the focus from another control or a click,
// not when the focus only comes back to it (a context menu closed, the window active again).
void SelectAllOnFocus(QLineEdit *box);
