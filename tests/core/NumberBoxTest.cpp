// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and typing the wizards' number boxes.
#include "core/generate/NumberBox.h"

#include <gtest/gtest.h>

namespace
{
// The text in the box and the text expected back from it.
struct NumberCase {
    const char *box;
    const char *value;
};
// Reading stops at the first character that is no digit, so "12a" gives 12 and "-5" gives 0. Of
// "00" one zero is kept.
const NumberCase NumberCases[] = {
    {"", "0"}, {"0", "0"}, {"00", "0"}, {"0240", "240"}, {"320", "320"}, {"12a", "12"}, {"abc", "0"}, {"-5", "0"},
};

TEST(NumberBoxText, ReadsTheLeadingNumberWithoutLeadingZeros)
{
    for (const NumberCase &c : NumberCases)
        EXPECT_EQ(NumberBoxText(QLatin1String(c.box)), QLatin1String(c.value)) << "box: " << c.box;
}
TEST(FilterDigitKey, PassesDigitsAndBackspaceOnly)
{
    // Code 8 is backspace. A code that does not pass comes back as 0.
    for (int code = 0; code < 256; ++code) {
        const bool passes = (code >= '0' && code <= '9') || code == 8;
        EXPECT_EQ(FilterDigitKey(code), passes ? code : 0) << code;
    }
}

TEST(NumberBoxValue, ReadsTheLeadingDigits)
{
    // The same reading as a number: "007" is 7, and text without a leading digit is 0.
    const struct {
        QString text;
        int value;
    } cases[] = {{"", 0}, {"5", 5}, {"007", 7}, {"999", 999}, {"12x", 12}, {"-3", 0}, {"x1", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(NumberBoxValue(c.text), c.value) << c.text.toStdString();
}

} // namespace
