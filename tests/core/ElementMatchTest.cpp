// SPDX-License-Identifier: GPL-3.0-or-later
// The start tags a browser makes elements of, and which page element each one became. The page
// sides below are the element lists a browser's parser makes of the sources (the engine tests in
// tests/editor check the same cases against the engine itself).
#include "core/html/ElementMatch.h"
#include "core/html/MarkupScan.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace
{
std::string Joined(const QList<StartTag> &tags)
{
    QByteArray names;
    for (const StartTag &t : tags)
        names += (names.isEmpty() ? "" : " ") + t.name;
    return names.toStdString();
}

struct TagsCase {
    const char *name;
    const char *source;
    const char *tags; // their names, in order
};

class StartTags : public ::testing::TestWithParam<TagsCase>
{
};

TEST_P(StartTags, AreThoseABrowserMakesElementsOf)
{
    const QByteArray source = GetParam().source;
    EXPECT_EQ(Joined(MarkupScan::StartTags(source, source.size(), 0)), GetParam().tags);
}

const TagsCase TagsCases[] = {
    {"end_tags_and_text", "</p>a<p>b</p> c < d <i>", "p i"},
    {"comment", "<p><!-- <b>x</b> --></p><i>", "p i"},
    {"include_directive", "<!--#include virtual=\"menu.html\" --><p>", "p"},
    {"server_blocks", "<% if (a<b) { %><p title=\"<%= t(\"x\") %>\"><%-- <b> --%><i>", "p i"},
    {"declarations", "<!DOCTYPE html><?xml version=\"1.0\"?><p>", "p"},
    {"script_and_style_text", "<script>if(a<b){'<p>'}</script><style>a>b{}</style><i>", "script style i"},
    {"title_and_textarea_text", "<title>a <b>c</b></title><textarea><p></textarea><i>", "title textarea i"},
    {"noscript_text_as_scripts_run", "<noscript><img src=x></noscript><i>", "noscript i"},
    {"letter_case_and_renaming", "<DIV Class=x><Image src=y><svg><linearGradient>", "div img svg lineargradient"},
    {"greater_than_in_a_value", "<a title=\"x > <b>\"><i>", "a i"},
};
INSTANTIATE_TEST_SUITE_P(Source, StartTags, ::testing::ValuesIn(TagsCases),
                         [](const auto &info) { return CaseName(info.param.name); });

TEST(StartTags, StopAFewTagsPastTheCaret)
{
    const QByteArray source = "<a><b><c><d><e>";
    const qsizetype caret = source.indexOf("<c>") + 1;
    const QList<StartTag> tags = MarkupScan::StartTags(source, caret, 1);
    EXPECT_EQ(Joined(tags), "a b c d");
    EXPECT_EQ(tags[2].span.start, source.indexOf("<c>"));
    EXPECT_EQ(tags[2].span.end, source.indexOf("<d>"));
}

TEST(TagAtCaret, IsTheTagHoldingOrBeforeTheCaret)
{
    const QByteArray source = "x<p>ab</p><i class=y>";
    const QList<StartTag> tags = MarkupScan::StartTags(source, source.size(), 0);
    const struct {
        qsizetype caret;
        qsizetype tag;
    } rows[] = {{0, -1}, {1, 0}, {2, 0}, {5, 0}, {9, 0}, {10, 1}, {13, 1}, {source.size(), 1}};
    for (const auto &row : rows)
        EXPECT_EQ(ElementMatch::TagAtCaret(tags, row.caret), row.tag) << "caret " << row.caret;
}

// A source with "|" for the caret, the element list the page has, "*" before the element the caret
// should show, and whether double-clicking that element comes back to the caret's tag (not when the
// caret's tag has no element and the nearest matched one before it stands in).
struct MatchCase {
    const char *name;
    const char *source;
    const char *page;
    bool back = true;
};

class Matching : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(Matching, CaretTagFindsItsElementAndBack)
{
    QByteArray source = GetParam().source;
    const qsizetype caret = source.indexOf('|');
    source.remove(caret, 1);
    QByteArray pageNames = GetParam().page;
    const qsizetype star = pageNames.indexOf('*');
    pageNames.remove(star, 1);
    const QList<QByteArrayView> page = ElementMatch::SplitNames(pageNames);
    const qsizetype expected = ElementMatch::SplitNames(QByteArrayView(pageNames).first(star)).size();

    // As the caret rests: the tags up to the caret and a few more.
    const QList<StartTag> some = MarkupScan::StartTags(source, caret + 1, 2);
    const qsizetype tag = ElementMatch::TagAtCaret(some, caret);
    const QList<qsizetype> someMatches = ElementMatch::Match(ElementMatch::NamesOf(some), page);
    EXPECT_EQ(ElementMatch::PageElementOf(someMatches, tag), expected);

    // As the page is double-clicked: all tags.
    const QList<StartTag> all = MarkupScan::StartTags(source, source.size(), 0);
    const QList<qsizetype> matches = ElementMatch::Match(ElementMatch::NamesOf(all), page);
    EXPECT_EQ(ElementMatch::PageElementOf(matches, tag), expected);
    const qsizetype back = ElementMatch::SourceTagOf(matches, expected);
    if (GetParam().back)
        EXPECT_EQ(back, tag);
    else
        EXPECT_LT(back, tag);
}

const MatchCase MatchCases[] = {
    {"implied_html_head_body", "<p>a</p><p>|b</p>", "html head body p *p"},
    {"written_html_and_body", "<html><bo|dy><p>a", "html head *body p"},
    {"table_without_tbody", "<table><tr><td>a</td><td>|b</td></tr></table><p>c",
     "html head body table tbody tr td *td p"},
    {"cells_without_rows", "<table><td>a<td>b<tr><td>|c</table>", "html head body table tbody tr td td tr *td"},
    {"caret_on_a_row_start", "<table><tr><td>a|<tr><td>b</table>", "html head body table tbody tr td *tr td"},
    {"unclosed_paragraphs", "<p>a<p>b<p>|c<p>d", "html head body p p *p p"},
    {"unclosed_items", "<ul><li>a<li>|b</ul><p>c", "html head body ul li *li p"},
    {"comment_between", "<p>a<!-- <p>x</p> --><p>|b", "html head body p *p"},
    {"include_directive_between", "<p>a</p><!--#include virtual=\"x.html\" --><div>|b</div>", "html head body p *div"},
    {"server_block_between", "<p>a</p><% if (x) { %><div>|b</div><% } %>", "html head body p *div"},
    {"server_block_the_page_reads_a_tag_in", "<p>a</p><% out.print(\"<b>x</b>\"); %><p>|b</p><h2>c",
     "html head body p b *p h2"},
    {"script_writes_elements", "<p>a</p><script>document.write('<div><p>w</p></div>')</script><p>|b</p><h2>c",
     "html head body p script div p *p h2"},
    {"script_adds_elements_at_the_top", "<h1>t</h1><p>a</p><p>|b</p><script></script>",
     "html head body nav ul li li h1 p *p script"},
    {"script_appends_elements", "<ul><li>a<li>b</ul><p>|c</p><script></script>",
     "html head body ul li li li li li *p script"},
    {"formatting_element_copied", "<b><p>x</b>y</p><p>|z", "html head body b p b *p"},
    {"second_body_tag", "<p>a</p><bo|dy class=x><div>b</div>", "html head body *p div", false},
    {"element_a_script_removed", "<p>a</p><div id=g>|x</div><script>g.remove()</script><p>c",
     "html head body *p script p", false},
    {"caret_in_the_head", "<title>|t</title><p>a", "html head *title body p"},
};
INSTANTIATE_TEST_SUITE_P(Source, Matching, ::testing::ValuesIn(MatchCases),
                         [](const auto &info) { return CaseName(info.param.name); });

// A long page whose script adds a long list near the top: the elements after it are still found.
TEST(Matching, LongRunsOfAddedElementsArePassedOver)
{
    QByteArray source, page = "html head body";
    QList<qsizetype> expected;
    for (int k = 0; k < 300; ++k) {
        const char *name = k % 3 == 0 ? "h2" : k % 3 == 1 ? "p" : "div";
        source += QByteArray("<") + name + ">x";
        if (k == 10)
            for (int added = 0; added < 500; ++added)
                page += " li";
        page += QByteArray(" ") + name;
        expected.append(ElementMatch::SplitNames(page).size() - 1);
    }
    const QList<StartTag> tags = MarkupScan::StartTags(source, source.size(), 0);
    EXPECT_EQ(ElementMatch::Match(ElementMatch::NamesOf(tags), ElementMatch::SplitNames(page)), expected);
}
} // namespace
