// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a server page as its server would send it, through the helper's own arguments and
// input: what an include brings is checked with the page, and each problem lies on the line of the
// file it came from (the page's own, an included file's, the directive that wrote it).
#include "core/check/PageCheck.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace
{
const QByteArray Head = "<!DOCTYPE html>\r\n<html><head><title>t</title></head>\r\n<body>\r\n";
// Closes the body and the document only; a case that includes an opened <div> must close it
// itself.
const QByteArray Tail = "</body></html>\r\n";
// Opens a <div> that the pages close, and leaves a <span> open on its line 3.
const QByteArray Header = "<div class=\"top\">\n<p>menu</p>\n<span>\n";

using Files = std::vector<std::pair<const char *, QByteArray>>; // by path in the site

// The files are what lies on disk, while the page's own text is handed over as input, as an editor
// would do with unsaved work. The last two fields have defaults, so most cases leave them out.
struct CheckCase {
    const char *name;
    Files files;
    const char *page; // its path in the site
    QByteArray text;
    QString expected;      // ProblemsText, files named by their path in the site
    Files open = {};       // unsaved texts of other windows
    bool processed = true; // "Process server pages" on
};

// Carries only the parameter; the site is built in the test body.
class ServerPageCheck : public ::testing::TestWithParam<CheckCase>
{
};

// Writes the site, describes the page as the editor would, runs the check on the input and
// arguments made from that, and compares the problems with the site's path taken off their file
// names.
TEST_P(ServerPageCheck, FindsEachProblemWhereItsTextCameFrom)
{
    // The site lies in the home folder of the test, which the helper reads as its own.
    QTemporaryDir site(QDir::homePath() + QStringLiteral("/siteXXXXXX"));
    // The canonical path has its symbolic links resolved. If the problems named files by another
    // spelling of the folder, the prefix removed further down would not match.
    const QString root = QFileInfo(site.path()).canonicalFilePath();
    for (const auto &[path, bytes] : GetParam().files) {
        const QString full = root + QLatin1Char('/') + QLatin1String(path);
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        // The file is closed when it goes out of scope at the end of each turn, so all bytes are
        // on disk before the check starts.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    PageCheckSource source;
    // The page need not exist at this path; the path gives its folder, its kind and the place its
    // includes are sought from.
    source.documentPath = root + QLatin1Char('/') + QLatin1String(GetParam().page);
    source.documentFolder = QFileInfo(source.documentPath).path();
    // The kind depends on the file's name and on the switch for processing. With the switch off an
    // .shtml page is checked as plain markup, and its include directive brings in nothing.
    source.kind = ServerPageKindOf(source.documentPath, GetParam().processed, false);
    // Keyed by full path, as the files on disk are, because an open text must take the place of
    // the file of that path. In the case for it the disk holds an unclosed <span>, but only the
    // unclosed <b> of the open text is expected.
    for (const auto &[path, bytes] : GetParam().open)
        source.openTexts.insert(root + QLatin1Char('/') + QLatin1String(path), bytes);

    // Going through the input, the arguments and the parsed output covers the whole exchange with
    // the helper. The first argument is left off before the rest are passed on.
    QList<PageProblem> found =
        ParseProblems(RunPageCheck(PageCheckInput(GetParam().text, source), PageCheckArguments(source).mid(1)));
    // Leaves names such as "inc/header.html", which do not change with the temporary folder.
    // Problems of the page itself have no file name and stay as they are.
    for (PageProblem &p : found)
        p.file.replace(root + QLatin1Char('/'), QString());
    EXPECT_EQ(ProblemsText(found).toStdString(), GetParam().expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ServerPageCheck,
    ::testing::Values(
        CheckCase{"ElementLeftOpenInTheIncludedHeader",
                  {{"inc/header.html", Header}},
                  "index.shtml",
                  Head + "<!--#include virtual=\"/inc/header.html\" -->\r\n<p>text</p>\r\n</div>\r\n" + Tail,
                  "3\t1\tW\tinc/header.html\tmissing </span> before <p>\n"},
        CheckCase{"PageLinesAfterAMultiLineInclude",
                  {{"inc/header.html", "<div>\n<p>1</p>\n<p>2</p>\n<p>3</p>\n"}, {"index.html", ""}},
                  "sub/page.shtml",
                  Head +
                      "<!--#include virtual=\"/inc/header.html\" -->\r\n<p id=\"a\">1</p>\r\n</div>\r\n"
                      "<p id=\"a\">2</p>\r\n" +
                      Tail,
                  "7\t1\tW\t\t<p> anchor \"a\" already defined\n"},
        CheckCase{"UnsavedTextOfTheIncludeOpenInAnotherWindow",
                  {{"inc/header.html", Header}},
                  "index.shtml",
                  Head + "<!--#include file=\"inc/header.html\" -->\r\n</div>\r\n" + Tail,
                  "2\t4\tW\tinc/header.html\tmissing </b> before </p>\n",
                  {{"inc/header.html", "<div>\r\n<p><b>x</p>\r\n"}}},
        CheckCase{"MissingImageOfTheHeaderAgainstThePagesFolder",
                  {{"inc/header.html", "<div>\n <img src=\"logo.png\" alt=\"\">\n"}, {"inc/logo.png", ""}},
                  "index.shtml",
                  Head + "<!--#include virtual=\"/inc/header.html\" -->\r\n</div>\r\n" + Tail,
                  "2\t12\tE\tinc/header.html\timage not found: logo.png\n"},
        CheckCase{"IncludedTwiceListedOnce",
                  {{"inc/item.html", "<li><b>item</li>\n"}},
                  "list.shtml",
                  Head +
                      "<ul>\r\n<!--#include virtual=\"/inc/item.html\" -->\r\n"
                      "<!--#include virtual=\"/inc/item.html\" -->\r\n</ul>\r\n" +
                      Tail,
                  "1\t5\tW\tinc/item.html\tmissing </b> before </li>\n"},
        CheckCase{"WhatADirectiveWritesLiesAtTheDirective",
                  {},
                  "echo.shtml",
                  Head +
                      "<!--#set var=\"open\" value=\"<em>\" -->\r\n<p>x <!--#echo encoding=\"none\" var=\"open\" "
                      "-->y</p>\r\n" +
                      Tail,
                  "5\t6\tW\t\tmissing </em> before </p>\n"},
        CheckCase{"InvalidRegularExpressionNotedAtItsDirective",
                  {{"inc/menu.shtml", "<p>\n  <!--#if expr=\"$x = /a{2,1}/\" -->x<!--#endif --></p>\n"}},
                  "menu.shtml",
                  Head +
                      "<p>\xc3\xa9 <!--#if expr=\"a = /(/\" -->y<!--#endif --></p>\r\n<!--#include "
                      "virtual=\"/inc/menu.shtml\" -->\r\n" +
                      Tail,
                  "4\t6\tW\t\tThe regular expression /(/ is not valid (missing closing parenthesis); the server "
                  "takes it as matching.\n2\t3\tW\tinc/menu.shtml\tThe regular expression /a{2,1}/ is not valid "
                  "(numbers out of order in {} quantifier); the server takes it as matching.\n"},
        CheckCase{"JspIncludeFile",
                  {{"top.jspf", "<div>\n</span>\n"}},
                  "page.jsp",
                  Head + "<%@ include file=\"top.jspf\" %>\r\n<% if (a) { %>\r\n</div>\r\n<% } %>\r\n" + Tail,
                  "2\t1\tW\ttop.jspf\tdiscarding unexpected </span>\n"},
        CheckCase{"MissingIncludeAtItsDirective",
                  {},
                  "index.shtml",
                  Head + "<p>x</p> <!--#include virtual=\"/inc/none.html\" -->\r\n" + Tail,
                  "4\t10\tE\t\tinclude not found: /inc/none.html\n"},
        CheckCase{"MissingIncludeOfAnIncludedFileInThatFile",
                  {{"inc/menu.shtml", "<ul>\n<!--#include file=\"gone.html\" -->\n</ul>\n"}},
                  "index.shtml",
                  Head + "<!--#include virtual=\"/inc/menu.shtml\" -->\r\n" + Tail,
                  "2\t1\tE\tinc/menu.shtml\tinclude not found: gone.html\n"},
        CheckCase{"MissingJspInclude",
                  {},
                  "page.jsp",
                  Head + "<jsp:include page=\"none.jsp\" />\r\n" + Tail,
                  "4\t1\tE\t\tinclude not found: none.jsp\n"},
        CheckCase{"UnprocessedPageIsCheckedAsItIs",
                  {{"inc/header.html", Header}},
                  "index.shtml",
                  Head + "<!--#include virtual=\"/inc/header.html\" -->\r\n</div>\r\n" + Tail,
                  "5\t1\tW\t\tdiscarding unexpected </div>\n",
                  {},
                  false}),
    [](const auto &info) { return CaseName(info.param.name); });
} // namespace
