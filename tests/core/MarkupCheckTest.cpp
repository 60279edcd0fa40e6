// SPDX-License-Identifier: GPL-3.0-or-later
// The markup check: small pages with one problem each, found on its line, and the clean pages
// (a valid HTML5 page, every skeleton and snippet the dialogs and the JSP menu write) with none.
#include "core/check/MarkupCheck.h"
#include "core/JspCases.h"
#include "core/generate/AppletMarkup.h"
#include "core/generate/JspFragments.h"
#include "core/generate/PageMarkup.h"
#include "core/generate/SoundMarkup.h"
#include "core/generate/TableMarkup.h"
#include "core/html/TagCase.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace
{
const QByteArray Head =
    "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head><meta charset=\"utf-8\"><title>T</title></head>\r\n"
    "<body>\r\n"; // the body's contents start on line 5
// Starts with a line break, so a body needs none at its end and its last line holds nothing but
// its own text.
const QByteArray Tail = "\r\n</body>\r\n</html>\r\n";

QByteArray Page(const QByteArray &body)
{
    return Head + body + Tail;
}

std::string Listed(const QList<PageProblem> &problems)
{
    return ProblemsText(problems).toStdString();
}

struct ProblemCase {
    const char *name;
    QByteArray page;
    int line;
    const char *message; // a part of the message
};

class MarkupProblem : public ::testing::TestWithParam<ProblemCase>
{
};

TEST_P(MarkupProblem, IsFoundOnItsLine)
{
    const QList<PageProblem> problems = CheckMarkup(GetParam().page);
    // Stops the case when nothing was reported, because the list printed at the end would then be
    // empty and explain nothing.
    ASSERT_FALSE(problems.isEmpty());
    bool found = false;
    // Line and text have to match in the same problem; the line from one and the text from another
    // do not count. Further problems are allowed, since one mistake, such as crossed tags, may
    // give more than one.
    for (const PageProblem &p : problems)
        found = found || (p.line == GetParam().line && p.message.contains(QLatin1String(GetParam().message)));
    EXPECT_TRUE(found) << Listed(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, MarkupProblem,
    ::testing::Values(ProblemCase{"UnclosedDiv", Page("<p>a</p>\r\n<div>\r\n<p>b</p>"), 6, "missing </div>"},
                      ProblemCase{"StrayEndTag", Page("<div>\r\n<span>a</span></p>\r\n</div>"), 6, "</p>"},
                      ProblemCase{"Misnesting", Page("<p>\r\n<b><i>x</b></i>\r\n</p>"), 6, "b"},
                      ProblemCase{"DuplicateId", Page("<p id=\"a\">1</p>\r\n<p id=\"a\">2</p>"), 6, "\"a\""},
                      ProblemCase{"UnknownElement", Page("<p>a</p>\r\n<blink2>b</blink2>"), 6, "<blink2>"},
                      ProblemCase{"RepeatedAttribute", Page("<p>\r\n<img src=\"a.png\" alt=\"\" alt=\"b\">\r\n</p>"), 6,
                                  "alt"},
                      ProblemCase{"AfterServerBlocks",
                                  Page("<% if (x) { %>\r\n<!--#include file=\"a.html\" -->\r\n<jsp:include "
                                       "page=\"b.jsp\"/>\r\n<ul>\r\n<li>a</ul></li>"),
                                  9, "</li>"}),
    [](const auto &info) { return CaseName(info.param.name); });

// The name is a std::string, where ProblemCase has a plain pointer, because names with a suffix
// are put together at run time and must live as long as the case.
struct CleanCase {
    std::string name;
    QByteArray page;
};

class CleanPage : public ::testing::TestWithParam<CleanCase>
{
};

TEST_P(CleanPage, HasNoProblem)
{
    // Compares the text of the problems with an empty string, so that a failure prints what was
    // reported and not just that something was.
    EXPECT_EQ(Listed(CheckMarkup(GetParam().page)), "");
}

// GoogleTest calls this while it registers the tests, before a test body runs, so a crash in a
// generator used here ends the whole program and not one case. Names must differ within the list,
// since GoogleTest does not accept two cases of the same name.
std::vector<CleanCase> CleanPages()
{
    std::vector<CleanCase> pages;
    // Holds markup that a strict matching of tags would wrongly report: list items without end
    // tags, void elements, a custom element with a hyphen, and comparison signs inside a script.
    pages.push_back({"ValidHtml5",
                     Page("<header><nav><a href=\"#a\">A</a></nav></header>\r\n<main id=\"a\">\r\n<p>Text "
                          "<b>bold</b> &amp; <i>it</i><br>\r\n<img src=\"x.png\" alt=\"x\">\r\n<ul><li>1<li>2</ul>\r\n"
                          "<table><tr><td>1</td></tr></table>\r\n<my-widget>custom</my-widget>\r\n"
                          "<script>if (a < b && c > d) {}</script>\r\n</main>")});
    for (TagCase tagCase : {TagCase::Lower, TagCase::Upper}) {
        const std::string suffix = tagCase == TagCase::Lower ? "Lower" : "Upper";
        // PageMarkup writes a complete page, so its result is not put through Page as the
        // fragments further down are; that would nest one page in another.
        pages.push_back({"NewPageDefaults" + suffix, PageMarkup(PageValues{}, tagCase).toUtf8()});
        // Filled by position, so the order of the fields in PageValues matters. Each colour is a
        // pair: the attribute up to and including its opening quote, then the value. The closing
        // quote is in neither half.
        PageValues full{QStringLiteral("My Page"),
                        QStringLiteral("bg.gif"),
                        QStringLiteral("tune.mid"),
                        true,
                        1,
                        {{QStringLiteral(" BGCOLOR=\""), QStringLiteral("black")},
                         {QStringLiteral(" TEXT=\""), QStringLiteral("#00ff00")},
                         {QStringLiteral(" LINK=\""), QStringLiteral("navy")},
                         {QStringLiteral(" VLINK=\""), QStringLiteral("red")},
                         {QStringLiteral(" ALINK=\""), QStringLiteral("blue")}}};
        pages.push_back({"NewPageEverything" + suffix, PageMarkup(full, tagCase).toUtf8()});
        TableValues table;
        table.contents = QStringLiteral("x");
        table.background = QStringLiteral("t.gif");
        table.colours = {{QStringLiteral(" BGCOLOR=\""), QStringLiteral("silver")},
                         {QStringLiteral(" BORDERCOLOR=\""), QStringLiteral("black")}};
        pages.push_back({"Table" + suffix, Page(TableMarkup(TableValues{}, tagCase).toUtf8() + "\r\n" +
                                                TableMarkup(table, tagCase).toUtf8())});
        // The two lines set the two flags in opposite ways, and the second has an empty string
        // where the first has a number, so both forms are checked.
        pages.push_back(
            {"Sound" + suffix,
             Page(EmbedLine(tagCase, {QStringLiteral("a.wav"), QStringLiteral("2"), false, true}).toUtf8() + "\r\n" +
                  EmbedLine(tagCase, {QStringLiteral("b.mid"), QString(), true, false}).toUtf8())});
        AppletChoice applet;
        applet.source = QStringLiteral("A.class");
        applet.codebase = QStringLiteral("classes");
        applet.archive = QStringLiteral("a.jar");
        applet.message = QStringLiteral("No Java");
        applet.hspace = applet.vspace = QStringLiteral("4");
        // Taken from the list and not spelled out here; last() needs a list that is not empty.
        applet.align = AppletAlignments().last();
        pages.push_back({"Applet" + suffix, Page(AppletLine(tagCase, applet).toUtf8() + "\r\n" +
                                                 AppletLine(tagCase, AppletChoice{}).toUtf8())});
        // What the HTML menu inserts at the caret.
        const QString snippets = ApplyTagCase(tagCase, QStringLiteral("<a href=\"\">link</a> <img src=\"\">")) +
                                 QStringLiteral("\r\n<!--#include file=\"\" -->");
        // The include directive is joined on after the tag case was applied, so it stays in lower
        // case in both rounds.
        pages.push_back({"HtmlMenuSnippets" + suffix, Page(snippets.toUtf8())});
    }
    // Each JSP menu item in a JSP page: tags as they are, code inside a scriptlet as it is written.
    for (const JspCase &item : JspCases) {
        // Each item of JspCases must be known to JspFragmentFor, because its result is
        // dereferenced at once.
        const JspPlacement placed = PlaceJspFragment(*JspFragmentFor(QLatin1String(item.item)), QStringLiteral("x"));
        const QByteArray text = placed.text.toUtf8();
        // Trimmed first, so that blanks or line breaks before a tag do not make it pass for code
        // and end up inside a scriptlet.
        const bool tag = text.trimmed().startsWith('<');
        pages.push_back(
            {item.item, "<%@ page contentType=\"text/html\" %>\r\n" + Page(tag ? text : "<%\r\n" + text + "\r\n%>")});
    }
    // Expressions stand inside quoted values, where their closing bracket must not end the tag,
    // and the bold tag in the JSP comment has no end tag, which must not be reported.
    pages.push_back(
        {"JspStandardActions",
         "<%@ page import=\"java.util.*\" %>\r\n<%@ taglib prefix=\"c\" uri=\"http://java.sun.com/jsp/jstl/core\" "
         "%>\r\n" +
             Page("<jsp:useBean id=\"b\" class=\"B\" scope=\"page\"/>\r\n"
                  "<jsp:include page=\"head.jsp\">\r\n<jsp:param name=\"t\" value=\"<%= t %>\"/>\r\n"
                  "</jsp:include>\r\n<c:forEach var=\"i\" items=\"${list}\">\r\n<p>${i}</p>\r\n</c:forEach>\r\n"
                  "<%-- a comment with <b> in it --%>\r\n<p class=\"<%= cls %>\">x</p>\r\n"
                  "<jsp:forward page=\"next.jsp\"/>")});
    return pages;
}

INSTANTIATE_TEST_SUITE_P(Pages, CleanPage, ::testing::ValuesIn(CleanPages()),
                         [](const auto &info) { return CaseName(info.param.name.c_str()); });

TEST(MaskServerMarkup, BlanksServerBlocksAndPrefixedTagsKeepingLines)
{
    // Each masked character becomes one blank and line breaks stay, so lines and columns still fit
    // the original page. The scriptlet gives 4 blanks, CRLF and 4 blanks; the echo directive gives
    // 14. The jsp:x tag also gives 14, as the bracket in its quoted value does not end it. The
    // hyphenated element is blanked too, while the plain p stays.
    const QByteArray page = "a<% x\r\ny %>b<!--# echo -->c<jsp:x a=\">\"/>d</c:out>e<my-el>f<p>";
    EXPECT_EQ(MaskServerMarkup(page).toStdString(), "a    \r\n    b              c              d        e       f<p>");
}

TEST(PageProblemsText, ReadsBackWhatItWrote)
{
    const QList<PageProblem> problems{
        {3, 7, ProblemSeverity::Error, QStringLiteral("missing\t</div>"), QString()},
        {12, 0, ProblemSeverity::Warning, QStringLiteral("x"), QStringLiteral("/a/b.html")}};
    QList<PageProblem> expected = problems;
    // A tab in a message comes back as a blank, because tabs separate the fields of a written
    // line.
    expected[0].message = QStringLiteral("missing </div>");
    // The two added lines cannot be read: the first has no fields, the second has Q where a
    // severity belongs. Both must be dropped without disturbing the two good ones.
    EXPECT_EQ(ParseProblems(ProblemsText(problems) + "junk\n1\t2\tQ\t\tx\n"), expected);
    // Shows the file name without its folders and, with a column of 0, the line alone.
    EXPECT_EQ(ProblemText(expected[1]), QStringLiteral("b.html 12: x"));
}
} // namespace
