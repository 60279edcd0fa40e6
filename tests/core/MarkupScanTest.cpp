// SPDX-License-Identifier: GPL-3.0-or-later
// The element around the caret, style sheets and include directives found in a page's bytes.
#include "core/html/MarkupScan.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace
{
// A page drawn with "|" for the caret and "{" "}" around each tag expected to be marked.
struct Picture {
    // The drawing without its marks. The caret and the pair are offsets into these bytes, so they
    // can be handed to the scanner as they are.
    QByteArray text;
    // Stays -1 when the drawing has no "|".
    qsizetype caret = -1;
    std::optional<TagPair> pair;
};

// Drops each mark and records how many page bytes came before it, so marks never shift the
// offsets. "{<p>}a|b{</p>}" becomes "<p>ab</p>" with edges 0, 3, 5 and 9 and the caret at 4. The
// three mark characters therefore cannot be part of a page's own text.
Picture Read(QByteArrayView drawing)
{
    Picture p;
    QList<qsizetype> edges;
    for (char c : drawing) {
        if (c == '|')
            p.caret = p.text.size();
        else if (c == '{' || c == '}')
            edges.append(p.text.size());
        else
            p.text.append(c);
    }
    // The edges come in drawing order: start and end of the open tag, then start and end of the
    // close tag. A drawing without braces leaves the pair empty, which means that no element is
    // expected.
    if (edges.size() == 4)
        p.pair = TagPair{{edges[0], edges[1]}, {edges[2], edges[3]}};
    return p;
}

// Turns a pair into text so that a failed comparison can be read, for example "open 0-3, close
// 5-9".
std::string Show(const std::optional<TagPair> &pair)
{
    if (!pair)
        return "none";
    return "open " + std::to_string(pair->open.start) + "-" + std::to_string(pair->open.end) + ", close " +
           std::to_string(pair->close.start) + "-" + std::to_string(pair->close.end);
}
} // namespace

TEST(TagPairAt, MarksTheElementAroundTheCaret)
{
    // Braces mark the two tags expected, not the caret. Rows without braces expect no pair at all,
    // even where tags stand near the caret.
    const struct {
        const char *name;
        const char *drawing;
    } rows[] = {
        {"enclosing_element", "<div>{<p class=\"x\">}a|b{</p>}</div>"},
        {"caret_in_the_start_tag", "{<p cl|ass=x>}ab{</p>}"},
        {"caret_in_the_end_tag", "<div>{<p>}ab{</|p>}</div>"},
        {"caret_just_after_the_start_tag", "{<p>}|a{</p>}"},
        {"caret_just_before_a_child", "{<div>}|<p>a</p>{</div>}"},
        {"nested_elements_of_one_name", "{<div>}<div>a</div>|<div>b</div>{</div>}"},
        {"unclosed_items_give_way_to_the_list", "{<ul>}<li>a|<li>b{</ul>}"},
        {"letter_case_differs", "{<TD>}a|{</td>}"},
        {"greater_than_in_a_quoted_value", "{<a title=\"x > y\">}li|nk{</a>}"},
        {"server_block_with_quotes_in_a_value", "{<a href=\"<%= url(\"x\") %>\">}l|ink{</a>}"},
        {"apostrophe_in_an_unquoted_value", "{<p title=don't>}a|b{</p>}"},
        {"end_tag_inside_a_comment", "{<p>}<!-- </p> -->a|b{</p>}"},
        {"caret_inside_a_comment", "{<p>}<!-- a|b -->{</p>}"},
        {"caret_in_a_script", "{<script>}if (a </b) |x();{</script>}"},
        {"caret_in_a_server_block", "{<td>}<% if (a < b) x|(); %>{</td>}"},
        {"jsp_element", "{<c:if test=\"a\">}|x{</c:if>}"},
        {"caret_on_an_empty_element", "<p>a<b|r>b</p>"},
        {"caret_on_a_self_closed_element", "<p><jsp:include page=\"a.j|sp\"/></p>"},
        {"end_tag_without_start_tag", "a</|p>b"},
        {"start_tag_without_end_tag", "<div><p|>a</div>"},
        {"between_elements", "<p>a</p>|<p>b</p>"},
        {"comment_never_closed", "<p>a|<!-- never closed"},
        {"empty_page", "|"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Picture p = Read(row.drawing);
        // A row that lacks its caret ends the whole test here, before -1 can reach the scanner.
        ASSERT_GE(p.caret, 0);
        // The reach of 1 << 20 bytes is far longer than these drawings, so it plays no part in the
        // results.
        EXPECT_EQ(Show(MarkupScan::TagPairAt(p.text, p.caret, 1 << 20)), Show(p.pair));
    }
}

TEST(TagPairAt, LooksNoFurtherThanItsReach)
{
    // The start tag takes bytes 0 to 5, the caret is at 105 and the end tag takes bytes 205 to
    // 211.
    const Picture p = Read("{<div>}" + QByteArray(100, 'x') + "|" + QByteArray(100, 'y') + "{</div>}");
    EXPECT_EQ(Show(MarkupScan::TagPairAt(p.text, p.caret, 200)), Show(p.pair));
    // A hundred bytes either way from the caret cover 5 to 205, which is just the text between the
    // tags, so neither tag is within reach.
    EXPECT_EQ(Show(MarkupScan::TagPairAt(p.text, p.caret, 100)), Show(std::nullopt));
}

// Spans found in a page with two style sheets, an include directive, a plain comment and a
// script that holds what looks like a directive.
TEST(MarkupSpans, StyleSheetsAndIncludeDirectivesOverlappingARange)
{
    // The first sheet opens with <style and closes with </STYLE>, so its span is found only if
    // letter case is ignored.
    const QByteArray page = "<p>a</p><style type=\"text/css\">p { color: red }</STYLE>"
                            "<!--#include virtual=\"h.html\" --><!-- plain -->"
                            "<script>var s = '<!--#x-->';</script><style>b{}</style>";
    // Gives the span of the first place where the text occurs, its end being one past the last
    // byte. The text must therefore occur in the page, and not earlier in another role.
    auto span = [&](const char *inside) {
        const qsizetype at = page.indexOf(inside);
        return ByteSpan{at, at + qsizetype(qstrlen(inside))};
    };
    const ByteSpan first = span("p { color: red }");
    const ByteSpan second = span("b{}");
    const ByteSpan directive = span("<!--#include virtual=\"h.html\" -->");
    const qsizetype all = page.size();

    // The parentheses around the list keep the macro from splitting its arguments at the comma
    // inside the braces. The spans hold the rules between the tags, not the tags.
    EXPECT_EQ(MarkupScan::StyleSheets(page, 0, all, 1000), (QList<ByteSpan>{first, second}));
    // Neither the plain comment nor the "<!--#x-->" inside the script's string may be listed.
    EXPECT_EQ(MarkupScan::IncludeDirectives(page, 0, all, 1000), (QList<ByteSpan>{directive}));
    // A range inside the first sheet finds it, one after it does not.
    EXPECT_EQ(MarkupScan::StyleSheets(page, first.start + 2, first.start + 3, 1000), (QList<ByteSpan>{first}));
    // The range starts inside </STYLE>. As "<style>" has 7 bytes, going back 8 ends the range
    // before the second sheet's start tag.
    EXPECT_EQ(MarkupScan::StyleSheets(page, first.end + 1, second.start - 8, 1000), QList<ByteSpan>());
    // One byte inside the directive is enough, and the span returned is the whole directive, not
    // the part in the range.
    EXPECT_EQ(MarkupScan::IncludeDirectives(page, directive.start + 5, directive.start + 6, 1000),
              (QList<ByteSpan>{directive}));
    // A sheet whose start tag lies beyond the reach is not seen.
    EXPECT_EQ(MarkupScan::StyleSheets(page, first.start + 10, first.start + 11, 5), QList<ByteSpan>());
}

// Brackets and their partners; styles drawn a letter a character ("c" code, "s" string).
TEST(BracketPartner, PairsBracketsOfOneStyle)
{
    // Offsets count from 0. In f(")") with styles "ccsssc" the bracket at 1 skips the one at 3,
    // which is string, and pairs with 5. With only "cc" known, the bracket at 3 has no style to
    // rule it out and becomes the partner.
    const struct {
        const char *name;
        const char *text;
        const char *styles; // "" when none are known
        qsizetype at;
        std::optional<qsizetype> partner;
    } rows[] = {
        {"forward", "f(a(b)c)", "", 1, 7},
        {"backward", "f(a(b)c)", "", 7, 1},
        {"square", "a[b]", "", 1, 3},
        {"mixed_kinds_inside", "{a(b)[c]}", "", 0, 8},
        {"unmatched", "(a(b)", "", 0, std::nullopt},
        {"not_a_bracket", "abc", "", 1, std::nullopt},
        {"bracket_in_a_string_left_out", "f(\")\")", "ccsssc", 1, 5},
        {"bracket_in_a_string_pairs_there", "\"(x)\"(", "sssssc", 1, 3},
        {"styles_not_known_yet", "f(\")\")", "cc", 1, 3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The view ends at the terminating zero, so its size is the number of styles known: 0 for
        // "", 2 for "cc".
        const QByteArrayView styles(row.styles);
        EXPECT_EQ(MarkupScan::BracketPartner(row.text, styles, styles.size(), row.at), row.partner);
    }
}
