// SPDX-License-Identifier: GPL-3.0-or-later
// Go To line: the answer of the input box read as a line number, and where that line starts.
#pragma once

#include <QString>
#include <optional>

// The number at the start of the answer: leading blanks skipped, reading stops at the first
// character that cannot continue it, any fraction dropped; 0 when there is none.
long long LeadingNumber(const QString &answer);

// The start of the answered line in text, lines ended by CR LF only; nothing when the answer is
// not a positive number or the text has fewer lines.
std::optional<int> GoToLinePosition(const QString &text, const QString &answer);
