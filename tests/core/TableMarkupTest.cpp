// SPDX-License-Identifier: GPL-3.0-or-later
// The Table dialog's markup as plain values in, text out, in both tag cases.
#include "core/generate/TableMarkup.h"
#include "core/html/TagCase.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
QString Repeat(const QString &s, int times)
{
    return s.repeated(times);
}

// A default table is five of these rows of three cells: 5 lines a row, 25 in all, and the opening
// and closing table lines make the 27 of the first case.
const QString DefaultRow = "<tr>\r\n" + Repeat("\t<td></td>\r\n", 3) + "</tr>\r\n";

struct TableCase {
    const char *name;
    TagCase tagCase;
    TableValues values;
    QString expected;
};

// Starts from the default values and lets the case change them, so each case names only what
// differs from a default table.
TableValues With(std::function<void(TableValues &)> change)
{
    TableValues v;
    change(v);
    return v;
}

// Googletest finds this through the type of its argument, so it has to stay in the same namespace
// as TableCase. Without it a failure would show the bytes of the struct instead of the name.
void PrintTo(const TableCase &c, std::ostream *os)
{
    *os << c.name;
}

class TableMarkupTest : public ::testing::TestWithParam<TableCase>
{
};

TEST_P(TableMarkupTest, BuildsTheTable)
{
    EXPECT_EQ(TableMarkup(GetParam().values, GetParam().tagCase), GetParam().expected);
    // The length is worked out apart from the text, so each case checks that the two agree, with
    // every line break counted as two characters.
    EXPECT_EQ(TableMarkupLength(GetParam().values, GetParam().tagCase), GetParam().expected.size());
}

// The names of these cases hold letters and digits only and can serve as test names unchanged. A
// new one must keep to that and differ from the others.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableMarkupTest,
    ::testing::Values(
        TableCase{"Defaults27Lines", TagCase::Lower, TableValues{},
                  "<table border=\"0\">\r\n" + Repeat(DefaultRow, 5) + "</table>\r\n"},
        TableCase{"UpperExample", TagCase::Upper, With([](TableValues &v) {
                      // The whole struct is set by position, so a changed order of its members
                      // would break this case. The two colours without a value are left out, and
                      // each one written has two spaces before it: its own leading one and one
                      // more.
                      v = {1,
                           1,
                           1,
                           4,
                           0,
                           "x",
                           "bg.gif",
                           {{" BGCOLOR=\"", "navy"},
                            {" BORDERCOLOR=\"", "ff8000"},
                            {" BORDERCOLORDARK=\"", {}},
                            {" BORDERCOLORLIGHT=\"", {}}}};
                  }),
                  "<TABLE BORDER=\"1\" CELLPADDING=\"4\" CELLSPACING=\"0\" BACKGROUND=\"bg.gif\"  BGCOLOR=\"navy\"  "
                  "BORDERCOLOR=\"ff8000\">\r\n<TR>\r\n\t<TD>x</TD>\r\n</TR>\r\n</TABLE>\r\n"},
        TableCase{"RowsZero", TagCase::Lower, With([](TableValues &v) { v.rows = 0; }),
                  "<table border=\"0\">\r\n</table>\r\n"},
        TableCase{"ColumnsZero", TagCase::Lower, With([](TableValues &v) { v.rows = 2, v.columns = 0; }),
                  "<table border=\"0\">\r\n<tr>\r\n</tr>\r\n<tr>\r\n</tr>\r\n</table>\r\n"},
        TableCase{"PaddingAndSpacingZero", TagCase::Lower,
                  With([](TableValues &v) { v.rows = 0, v.padding = 0, v.spacing = 0; }),
                  "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">\r\n</table>\r\n"},
        TableCase{"UserTextKeepsCase", TagCase::Upper, With([](TableValues &v) {
                      // Contents and background are the user's text, so the upper tag case leaves
                      // the small b tags and the mixed-case file name alone.
                      v.rows = 1, v.columns = 2, v.contents = "<b>Hi</b>", v.background = "Bg.GIF";
                  }),
                  "<TABLE BORDER=\"0\" BACKGROUND=\"Bg.GIF\">\r\n<TR>\r\n" + Repeat("\t<TD><b>Hi</b></TD>\r\n", 2) +
                      "</TR>\r\n</TABLE>\r\n"},
        TableCase{"LowerColourPrefixes", TagCase::Lower, With([](TableValues &v) {
                      v.rows = 0;
                      // The prefixes are stored in capitals and written in small letters here; the
                      // values are copied as they are.
                      v.colours = {{" BORDERCOLORDARK=\"", "custom"}, {" BORDERCOLORLIGHT=\"", "#00ff00"}};
                  }),
                  "<table border=\"0\"  bordercolordark=\"custom\"  bordercolorlight=\"#00ff00\">\r\n</table>\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TableMarkup, LargestTableHasEveryCell)
{
    TableValues v;
    v.rows = 999;
    v.columns = 999;
    const QString text = TableMarkup(v, TagCase::Lower);
    EXPECT_EQ(text.count(QStringLiteral("\t<td></td>\r\n")), 999 * 999);
    EXPECT_EQ(text.count(QStringLiteral("<tr>\r\n")), 999);
    // The opening table line has 20 characters and the closing one 10. A row's own tags take 6 and
    // 7 and an empty cell 12, line breaks included, which makes 11,989,029 in all.
    EXPECT_EQ(text.size(), 20 + 999 * (6 + 7 + 999 * 12) + 10);
    EXPECT_TRUE(text.endsWith(QStringLiteral("</tr>\r\n</table>\r\n")));
    EXPECT_EQ(TableMarkupLength(v, TagCase::Lower), text.size());
    EXPECT_LE(TableMarkupLength(v, TagCase::Lower), MaxTableMarkupLength);
}

// The length is known before anything is built, so a table that would ask for gigabytes is
// refused before it is; it counts past what 32 bits hold and saturates where 64 bits end.
TEST(TableMarkup, LengthOfTablesTooLargeToBuild)
{
    // The value the length stops at: the largest int squared is about 4.6 * 10^18 cells, and at
    // over 1,000 characters each that is far beyond 64 bits.
    const qint64 most = std::numeric_limits<qint64>::max();
    const struct {
        const char *name;
        int rows, columns, contents;
        // The casts in the cases below keep the expected sums in 64 bits. With the longest
        // contents the sum is over 32 * 10^9, which would overflow an int. Minus five rows count
        // as none, leaving 20 + 10 = 30.
        qint64 expected;
    } cases[] = {
        {"LargestWithTenCharacters", 999, 999, 10, 20 + 999 * (13 + 999 * qint64(22)) + 10},
        {"LargestWithLongestContents", 999, 999, 32767, 20 + 999 * (13 + 999 * qint64(12 + 32767)) + 10},
        {"BeyondSixtyFourBits", std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1000, most},
        {"NegativeCountsAsNone", -5, 999, 1000, 30},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TableValues v;
        v.rows = c.rows;
        v.columns = c.columns;
        v.contents = QString(c.contents, QLatin1Char('x'));
        EXPECT_EQ(TableMarkupLength(v, TagCase::Lower), c.expected);
    }
    TableValues justOver;
    justOver.rows = 999;
    justOver.columns = 999;
    // With 56 characters a cell takes 12 + 56 = 68, and the table 67,877,085, which is over the
    // limit.
    justOver.contents = QString(56, QLatin1Char('x')); // 20 + 999 * (13 + 999 * 68) + 10 characters
    EXPECT_GT(TableMarkupLength(justOver, TagCase::Lower), MaxTableMarkupLength);
    // One character less in each of the 998,001 cells gives 66,879,084, which fits. The limit has
    // to lie between these two lengths, so changing it may call for another count here.
    justOver.contents.chop(1);
    EXPECT_LE(TableMarkupLength(justOver, TagCase::Lower), MaxTableMarkupLength);
}
} // namespace
