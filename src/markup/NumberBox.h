// Reading the wizards' number boxes. Typing is limited to digits, but pasted text is not, so a box
// is read by its leading number: "0240" is 240, "" and "abc" are 0, "12a" is 12.
#pragma once

#include <QString>

// The box's value as decimal text without leading zeros; "0" when it holds no leading digits.
QString NumberBoxText(const QString &text);
