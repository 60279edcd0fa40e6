// SPDX-License-Identifier: GPL-3.0-or-later
// Go To line: the answer read as a line number, and where that line starts.
#include "core/text/GoToLine.h"

#include <gtest/gtest.h>

#include <optional>

// The answer of the Go To box, and where the caret goes for it in a text of the lines a, b, c.
TEST(GoToLine, AnswersAndTheLineStartTheyReach)
{
    struct Row {
        const char *name;
        QString text;
        QString answer;
        std::optional<int> position;
    };
    const QString abc = QStringLiteral("a\r\nb\r\nc");
    const Row rows[] = {
        {"empty_text_line_1", QString(), QStringLiteral("1"), 0},
        {"empty_text_line_2", QString(), QStringLiteral("2"), std::nullopt},
        {"second_line", QStringLiteral("a\r\nb"), QStringLiteral("2"), 3},
        {"after_a_final_CR_LF", QStringLiteral("a\r\n"), QStringLiteral("2"), 3},
        {"past_the_last_line", abc, QStringLiteral("4"), std::nullopt},
        {"fraction_dropped", abc, QStringLiteral("3.7"), 6},
        {"whole_number", abc, QStringLiteral("3"), 6},
        {"leading_blanks", abc, QStringLiteral("  \t2"), 3},
        {"stops_at_the_first_other_character", abc, QStringLiteral("2nd"), 3},
        {"plus_sign", abc, QStringLiteral("+2"), 3},
        {"zero", abc, QStringLiteral("0"), std::nullopt},
        {"negative", abc, QStringLiteral("-1"), std::nullopt},
        {"fraction_below_one", abc, QStringLiteral("0.9"), std::nullopt},
        {"letters", abc, QStringLiteral("abc"), std::nullopt},
        {"cancel_or_empty", abc, QString(), std::nullopt},
        {"too_large_for_32_bits", abc, QStringLiteral("99999999999"), std::nullopt},
        {"only_CR_LF_ends_a_line", QStringLiteral("a\nb\rc"), QStringLiteral("2"), std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GoToLinePosition(row.text, row.answer), row.position);
    }
}
