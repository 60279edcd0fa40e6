// SPDX-License-Identifier: GPL-3.0-or-later
// The indentation unit of a page: from .editorconfig files, else from the page's own lines, and
// one level deeper without mixing tabs and spaces.
#include "core/text/Indentation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{
// Puts a unit into one string, so that a failing row shows it whole. The size of a tab unit is
// left out and so is not compared.
std::string Described(const IndentUnit &unit)
{
    return (unit.tabs ? std::string("tab") : std::to_string(unit.size) + " spaces") + " width " +
           std::to_string(unit.tabWidth) + (unit.mixes ? " mixes" : "");
}

// The parent folders are made first because QFile creates a file but not its folders. A failed
// ASSERT_TRUE leaves this helper only, not the test that called it.
void Write(const QString &path, QByteArrayView text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), text.size());
}
} // namespace

TEST(Indentation, FromTheEditorConfigFiles)
{
    QTemporaryDir site;
    ASSERT_TRUE(site.isValid());
    // root = true ends the search upward, so an .editorconfig above the temporary folder cannot
    // change the rows. Where several sections match, the later one wins: shop/cart.jsp matches [*]
    // and [*.jsp] and ends with tabs 4 wide.
    Write(site.filePath(QStringLiteral(".editorconfig")),
          "root = true\r\n[*]\r\nindent_style = space\r\nindent_size = 2\r\nend_of_line = lf\r\n"
          "[*.jsp]\r\nindent_style = tab\r\ntab_width = 4\r\n[legacy/**]\r\nindent_style = unset\r\n");
    // Sets a size but no style: deep/page.html takes its 4 from here and its spaces from the file
    // above. Without a tab_width the width follows the size.
    Write(site.filePath(QStringLiteral("deep/.editorconfig")), "[*.html]\nindent_size = 4\n");
    const struct {
        const char *name;
        const char *file;
        const char *unit; // empty: none
    } rows[] = {
        {"every_file", "index.html", "2 spaces width 2"},
        {"a_section_of_its_own", "shop/cart.jsp", "tab width 4"},
        {"the_nearer_file_wins", "deep/page.html", "4 spaces width 4"},
        {"unset_again", "legacy/old.html", ""},
        {"a_file_not_yet_written", "new/untitled.html", "2 spaces width 2"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<IndentUnit> unit = EditorConfigIndent(site.filePath(QString::fromUtf8(row.file)));
        EXPECT_EQ(unit ? Described(*unit) : std::string(), row.unit);
    }
    EXPECT_FALSE(EditorConfigIndent(QStringLiteral("relative/page.html")));
}

TEST(Indentation, FromThePagesOwnLines)
{
    // One line indented by 2 does not outweigh those at 4, 8 and 4. A page that shows no
    // indentation gets tabs, and the width is 8 throughout, as the lines themselves cannot tell
    // it.
    const struct {
        const char *name;
        const char *text;
        const char *unit;
    } rows[] = {
        {"two_spaces", "<ul>\r\n  <li>a\r\n  <li>b\r\n    <b>c</b>\r\n</ul>\r\n", "2 spaces width 8"},
        {"four_spaces_most_often", "<div>\n    <p>\n        x\n    </p>\n  y\n</div>\n", "4 spaces width 8"},
        {"tabs", "<ul>\r\n\t<li>a\r\n\t\t<b>c</b>\r\n</ul>\r\n", "tab width 8"},
        {"no_indentation", "<p>a</p>\r\n<p>b</p>\r\n", "tab width 8"},
        {"blank_lines_say_nothing", "<p>\r\n    \r\n  a\r\n</p>", "2 spaces width 8"},
        {"mixed_on_a_line", "<ul>\r\n\t  <li>a\r\n</ul>\r\n", "tab width 8 mixes"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Described(PageIndent(row.text)), row.unit);
    }
}

TEST(Indentation, OneLevelDeeperInOneKindOfWhiteSpace)
{
    const IndentUnit tab;
    const IndentUnit twoSpaces{false, 2, 8, false};
    const IndentUnit mixing{true, 1, 8, true};
    // The indent is measured in columns. With tabs 8 wide, 8 spaces equal one tab and deepen to
    // two, but 2 spaces fill no whole tab and grow to 2 + 8 = 10 spaces. A tab in a two-space page
    // likewise becomes 8 + 2 = 10 spaces.
    const struct {
        const char *name;
        const char *indent;
        const IndentUnit &unit;
        const char *deeper;
    } rows[] = {
        {"tab_after_tabs", "\t", tab, "\t\t"},
        {"spaces_after_spaces", "  ", twoSpaces, "    "},
        {"from_the_margin", "", twoSpaces, "  "},
        {"spaces_in_a_tab_page_stay_spaces", "  ", tab, "          "},
        {"whole_tabs_in_a_tab_page", "        ", tab, "\t\t"},
        {"tabs_in_a_space_page_become_spaces", "\t", twoSpaces, "          "},
        {"a_page_that_mixes_already", "  ", mixing, "  \t"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IndentDeeper(row.indent, row.unit).toStdString(), row.deeper);
    }
}
