// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and typing the wizards' number boxes. Typing is limited to digits, but pasted text is
// not, so a box is read by its leading number: "0240" is 240, "" and "abc" are 0, "12a" is 12.
// The widget side of the typing rule is AcceptDigitsOnly (insert/LineBoxRules.h).
#pragma once

#include <QString>

// A number box's value: the decimal value of its leading digits, 0 when there are none.
int NumberBoxValue(const QString &text);
// The box's value as decimal text without leading zeros; "0" when it holds no leading digits.
QString NumberBoxText(const QString &text);
// The typing rule of a number box: a typed character code passes when it is a digit or Backspace
// (8); any other code gives 0, meaning it is discarded.
int FilterDigitKey(int keyAscii);
// A character a number box takes when typed.
bool IsDigit(QChar c);
