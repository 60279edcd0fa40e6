// SPDX-License-Identifier: GPL-3.0-or-later
// Server pages: SSI directives and their errors, JSP and ASP hiding, the site root, which pages
// are server pages, and the segments that map the output back to the files.
#include "ServerPageSite.h"
#include "support/CaseNames.h"

#include "core/server/ServerPage.h"

#include <gtest/gtest.h>

namespace
{
// Many rows put this between "<" and ">", which shows that the text around a failed directive is
// kept.
const QByteArray Err = ServerPageErrorText;

// The site every row runs in; the page is site/page.shtml (or the row's own path).
void WriteSite(const ServerPageSite &site)
{
    // write() adds no line break at the end, so the expected outputs can be compared byte for
    // byte.
    site.write("site/part.txt", "part");
    // 5000 / 1024 is about 4.88, which the fsize row expects as "4.9K"; with sizefmt "bytes" the
    // same file reads "5,000". part.txt, with 4 bytes, reads "  4 ", padded to the same width.
    site.write("site/big.txt", QByteArray(5000, 'x'));
    site.write("site/inc/header.html", "<h1>Head</h1>");
    site.write("site/inc/nested.shtml", "[<!--#include file=\"leaf.txt\" -->]");
    site.write("site/inc/leaf.txt", "leaf");
    // Holds a directive under an ending that is not processed, so it has to come through
    // unchanged.
    site.write("site/inc/raw.html", "<!--#echo var=\"x\" -->");
    // Reads a variable the including page sets and sets one that page reads afterwards, so one row
    // tests sharing in both directions.
    site.write("site/inc/vars.shtml", "<!--#set var=\"inner\" value=\"in\" --><!--#echo var=\"outer\" -->");
    site.write("site/inc/self.shtml", "<!--#include virtual=\"/inc/self.shtml\" -->");
    // Sets its own error text and fails at nothing itself; the row then makes the including page
    // fail, which must still give the default text.
    site.write("site/inc/errmsg.shtml", "<!--#config errmsg=\"E\" -->");
    site.write("site/inc/part.jspf", "P<%= y %>");
    site.write("site/inc/header.jsp", "<b>${title}</b>");
    // run() passes the page's text without writing it, so the file keeps this content. A page that
    // includes itself therefore gives "on disk" and does not start a loop.
    site.write("site/page.shtml", "on disk");
    // "%%" in a time format prints one percent sign, so each date becomes "(%)" and the row does
    // not depend on the clock.
    site.write("site/inc/format.shtml", "<!--#config timefmt=\"(%%)\" -->");
    site.write("site/inc/query.shtml",
               "<!--#echo var=\"QUERY_STRING\" -->|<!--#echo var=\"QUERY_STRING_UNESCAPED\" -->");
    // Prints the name of the document, which stays that of the page that was asked for: the row
    // expects "[page.shtml]" and not "[index.shtml]".
    site.write("site/inc/dir/index.shtml", "[<!--#echo var=\"DOCUMENT_NAME\" -->]");
    site.write("site/inc/header.ssi", "<b>ssi</b>");
    // This file and README exist, so the rows that include them fail because of their type and not
    // because they are missing.
    site.write("site/data.json", "{}");
    site.write("site/README", "read me");
}

// One page and its exact output. The path is where the page pretends to be: its ending picks the
// kind and its folder is where relative includes start. expected is a QByteArray, so that rows can
// build it from Err and Marker().
struct PageCase {
    const char *name;
    const char *page;
    QByteArray expected;
    const char *path = "site/page.shtml";
};

// Shared by the three tables below; a new row in any of them runs without further code.
class ServerPages : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(ServerPages, GiveWhatTheServerSends)
{
    ServerPageSite site;
    WriteSite(site);
    // The page need not exist on disk: for site/sub/page.shtml not even the folder is there, yet
    // DOCUMENT_URI and the includes work from the path alone.
    EXPECT_EQ(site.run(QString::fromUtf8(GetParam().path), GetParam().page).html, GetParam().expected);
}

// The order of arguments counts. After a failed virtual, a later file or onerror may still give
// the text, but a second virtual may not; after a success, onerror is skipped.
// "inc/h%65ader.html?x=1" is unescaped to inc/header.html, and the query does not take part in
// finding the file. In "$a-${a}-\$a-$" with a = "x", both forms are replaced, the backslash keeps
// the third as it is, and a "$" with no name stays: "x-x-$a-$".
const PageCase DirectiveCases[] = {
    {"include file", "a<!--#include file=\"part.txt\" -->b", "apartb"},
    {"include virtual from the root", "<!--#include virtual=\"/inc/header.html\" -->", "<h1>Head</h1>"},
    {"include virtual relative, escaped, with a query", "<!--#include virtual=\"inc/h%65ader.html?x=1\" -->",
     "<h1>Head</h1>"},
    {"include virtual with dot segments inside the root", "<!--#include virtual=\"inc/../part.txt\" -->", "part"},
    {"an included shtml is processed", "<!--#include virtual=\"/inc/nested.shtml\" -->", "[leaf]"},
    {"an included html is not", "<!--#include virtual=\"/inc/raw.html\" -->", "<!--#echo var=\"x\" -->"},
    {"several files in one include", "<!--#include file=\"part.txt\" virtual=\"/inc/leaf.txt\" -->", "partleaf"},
    {"onerror after a failure", "<!--#include virtual=\"/nope.html\" onerror=\"/part.txt\" -->", "part"},
    {"file after a failure", "<!--#include virtual=\"/nope.html\" file=\"part.txt\" -->", "part"},
    {"virtual not after a failure", "<!--#include virtual=\"/nope.html\" virtual=\"/part.txt\" -->", Err},
    {"onerror not after a success", "<!--#include virtual=\"/part.txt\" onerror=\"/part.txt\" -->", "part"},
    {"variables are shared with included files",
     "<!--#set var=\"outer\" value=\"out\" --><!--#include virtual=\"/inc/vars.shtml\" -->/<!--#echo var=\"inner\" -->",
     "out/in"},
    {"echo of an unset variable", "<!--#echo var=\"nothing\" -->", "(none)"},
    {"echo as entities by default", "<!--#set var=\"v\" value=\"a<b&c\" --><!--#echo var=\"v\" -->", "a&lt;b&amp;c"},
    {"echo without encoding", "<!--#set var=\"v\" value=\"a<b\" --><!--#echo encoding=\"none\" var=\"v\" -->", "a<b"},
    {"echo url encoded", "<!--#set var=\"v\" value=\"a b/c?\" --><!--#echo encoding=\"url\" var=\"v\" -->",
     "a%20b/c%3f"},
    {"echo decoding base64", "<!--#set var=\"v\" value=\"aGk=\" --><!--#echo decoding=\"base64\" var=\"v\" -->", "hi"},
    {"set with decoding before the value",
     "<!--#set var=\"v\" decoding=\"url\" value=\"a%41\" --><!--#echo var=\"v\" -->", "aA"},
    {"set with encoding",
     "<!--#set var=\"v\" encoding=\"entity\" value=\"<\" --><!--#echo encoding=\"none\" var=\"v\" -->", "&lt;"},
    {"substitution in values",
     "<!--#set var=\"a\" value=\"x\" --><!--#set var=\"b\" value=\"$a-${a}-\\$a-$\" --><!--#echo var=\"b\" -->",
     "x-x-$a-$"},
    {"an unclosed brace ends the value", "<!--#set var=\"b\" value=\"q${a\" --><!--#echo var=\"b\" -->", "q"},
    {"document name and uri", "<!--#echo var=\"DOCUMENT_NAME\" --> <!--#echo var=\"DOCUMENT_URI\" -->",
     "page.shtml /page.shtml"},
    {"document uri below the root", "<!--#echo var=\"DOCUMENT_URI\" --><!--#include virtual=\"/part.txt\" -->",
     "/sub/page.shtmlpart", "site/sub/page.shtml"},
    {"query string unset without a query", "<!--#echo var=\"QUERY_STRING_UNESCAPED\" -->", "(none)"},
    {"the program's environment is not seen", "<!--#echo var=\"HOME\" --><!--#echo var=\"PATH\" -->", "(none)(none)"},
    {"config errmsg", "<!--#config errmsg=\"oops\" --><!--#include file=\"missing.html\" -->", "oops"},
    {"errmsg belongs to its file", "<!--#include virtual=\"/inc/errmsg.shtml\" --><!--#include file=\"no.html\" -->",
     Err},
    {"config echomsg", "<!--#config echomsg=\"?\" --><!--#echo var=\"nothing\" -->", "?"},
    {"fsize abbreviated", "<!--#fsize file=\"big.txt\" -->|<!--#fsize virtual=\"/part.txt\" -->", "4.9K|  4 "},
    {"fsize in bytes", "<!--#config sizefmt=\"bytes\" --><!--#fsize file=\"big.txt\" -->", "5,000"},
    {"if true", "<!--#set var=\"c\" value=\"green\" --><!--#if expr=\"$c = green\" -->G<!--#else -->N<!--#endif -->",
     "G"},
    {"if false goes to else", "<!--#if expr=\"$c = green\" -->G<!--#else -->N<!--#endif -->", "N"},
    {"elif",
     "<!--#if expr=\"a = b\" -->1<!--#elif expr=\"b = b\" -->2<!--#elif expr=\"c\" -->3<!--#else -->4<!--#endif -->",
     "2"},
    {"an if inside a false branch",
     "<!--#if expr=\"\" -->A<!--#if expr=\"x\" -->B<!--#endif -->C<!--#else -->D<!--#endif -->", "D"},
    {"regular expression groups",
     "<!--#set var=\"p\" value=\"ab12\" --><!--#if expr=\"$p = /([a-z]+)([0-9]+)/\" --><!--#echo var=\"2\" "
     "--><!--#endif -->",
     "12"},
    {"directive and argument names in capitals", "<!--#ECHO VAR=\"DOCUMENT_NAME\" -->", "page.shtml"},
    {"no space before the end", "<!--#echo var=\"DOCUMENT_NAME\"-->", "page.shtml"},
    {"single quotes and escaped quotes", "<!--#set var='v' value='it\\'s' --><!--#echo var='v' encoding='none' -->",
     "it's"},
    {"a comment that is not a directive", "<!-- #echo --><!--#echo var=\"x\" -->", "<!-- #echo -->(none)"},
    {"a directive in an html page left alone", "<!--#echo var=\"x\" -->", "<!--#echo var=\"x\" -->", "site/page.html"},
    {"variable names without regard to case",
     "<!--#set var=\"Title\" value=\"T\" --><!--#echo var=\"TITLE\" -->|<!--#set var=\"title\" value=\"U\" --><!--#if "
     "expr=\"$TiTlE = U\" --><!--#echo var=\"document_name\" --><!--#endif -->",
     "T|page.shtml"},
    {"request variables from the page's path",
     "<!--#echo var=\"REQUEST_URI\" -->|<!--#echo var=\"SCRIPT_NAME\" -->|<!--#echo var=\"REQUEST_METHOD\" "
     "-->|[<!--#echo "
     "var=\"QUERY_STRING\" -->]|[<!--#echo var=\"DOCUMENT_ARGS\" -->]",
     "/sub/a%20b%C3%A9.shtml|/sub/a bé.shtml|GET|[]|[]", "site/sub/a bé.shtml"},
    {"host, server and client stay unset",
     "<!--#echo var=\"HTTP_HOST\" --><!--#echo var=\"SERVER_NAME\" --><!--#echo var=\"SERVER_PORT\" --><!--#echo "
     "var=\"REMOTE_ADDR\" --><!--#echo var=\"DOCUMENT_ROOT\" --><!--#echo var=\"SERVER_SOFTWARE\" --><!--#echo "
     "var=\"DOCUMENT_PATH_INFO\" -->",
     "(none)(none)(none)(none)(none)(none)(none)"},
    {"timefmt of an included file rewrites the request's dates",
     "<!--#include virtual=\"/inc/format.shtml\" --><!--#echo var=\"LAST_MODIFIED\" --><!--#echo var=\"date_gmt\" "
     "--><!--#echo var=\"DATE_LOCAL\" -->",
     "(%)(%)(%)"},
    {"a query reaches the included page and stays",
     "<!--#include virtual=\"/inc/query.shtml?a=1&b=%3c\" -->|<!--#echo var=\"QUERY_STRING\" -->",
     "a=1&amp;b=%3c|a=1\\&amp;b=\\&lt;|a=1&amp;b=%3c"},
    {"a folder is its index page", "<!--#include virtual=\"/inc/dir/\" -->", "[page.shtml]"},
    {"an access test", "<!--#if expr=\"-A /inc/leaf.txt && -A /not/there.html && ! -A /../x\" -->A<!--#endif -->", "A"},
    {"an invalid regular expression counts as matching",
     "<!--#if expr=\"a = /(/\" -->T<!--#endif --><!--#if expr=\"a != /(/\" -->F<!--#endif -->", "T"},
    {"an ssi file is included as it is", "<!--#include virtual=\"/inc/header.ssi\" -->", "<b>ssi</b>"},
};
// gtest allows only letters, digits and underscores in these names, so the free text of each row
// goes through CaseName first.
INSTANTIATE_TEST_SUITE_P(Directives, ServerPages, ::testing::ValuesIn(DirectiveCases),
                         [](const auto &info) { return CaseName(info.param.name); });

// A ">" at the end of the expected output shows that the page goes on after the error. Where it is
// missing, an if failed and no endif follows, so the rest of the page stays hidden. After a failed
// if or elif, the else branch is not used as a way out either: nothing prints until the endif. An
// unknown encoding counts only when there is a value to encode, so echoing an unset variable still
// gives "(none)".
const PageCase ErrorCases[] = {
    {"missing file", "<<!--#include file=\"missing.html\" -->>", "<" + Err + ">"},
    {"unknown directive", "<<!--#frob a=\"b\" -->>", "<" + Err + ">"},
    {"exec never runs", "<<!--#exec cmd=\"touch /tmp/x\" -->>", "<" + Err + ">"},
    {"include without arguments", "<<!--#include -->>", "<" + Err + ">"},
    {"a value without a name", "<<!--#echo \"x\" -->>", "<" + Err + ">"},
    {"no directive name", "<<!--# -->>", "<" + Err + ">"},
    {"unknown echo parameter", "<<!--#echo size=\"1\" -->>", "<" + Err + ">"},
    {"unknown encoding of a value", "<!--#set var=\"x\" value=\"1\" --><<!--#echo encoding=\"rot13\" var=\"x\" -->>",
     "<" + Err + ">"},
    {"unknown encoding of no value", "<<!--#echo encoding=\"rot13\" var=\"x\" -->>", "<(none)>"},
    {"unknown decoding in set", "<<!--#set var=\"x\" decoding=\"rot13\" value=\"1\" -->>", "<" + Err + ">"},
    {"set value before var", "<<!--#set value=\"1\" var=\"x\" -->>", "<" + Err + ">"},
    {"set with one argument", "<<!--#set var=\"x\" -->>", "<" + Err + ">"},
    {"unknown sizefmt", "<<!--#config sizefmt=\"huge\" -->>", "<" + Err + ">"},
    {"printenv with arguments", "<<!--#printenv x=\"1\" -->>", "<" + Err + ">"},
    {"not before a comparison", "<<!--#if expr=\"! $a = b\" -->>", "<" + Err},
    {"an operator with nothing before it", "<<!--#if expr=\"= b\" -->>", "<" + Err},
    {"an unmatched parenthesis", "<<!--#if expr=\"(a\" -->>", "<" + Err},
    {"a lone regular expression", "<<!--#if expr=\"/a/\" -->>", "<" + Err},
    {"if without expr", "<<!--#if test=\"a\" -->>", "<" + Err},
    {"a failed if prints nothing to its endif", "<!--#if expr=\"(\" -->a<!--#else -->b<!--#endif -->c", Err + "c"},
    {"a failed elif prints nothing to its endif",
     "<!--#if expr=\"\" -->a<!--#elif expr=\"(\" -->b<!--#else -->c<!--#endif -->d", Err + "d"},
    {"else with arguments", "<<!--#if expr=\"a\" -->1<!--#else x=\"y\" -->2<!--#endif -->>", "<1" + Err + "2>"},
    {"an unfinished directive swallows the rest", "x<!--#echo var=\"a\" and more", "x" + Err},
    {"errors in a false branch are silent",
     "<!--#if expr=\"\" --><!--#frob --><!--#include file=\"no\" --><!--#endif -->ok", "ok"},
    {"recursion", "<<!--#include virtual=\"/inc/self.shtml\" -->>", "<" + Err + ">"},
    {"including itself includes its file", "<<!--#include virtual=\"/page.shtml\" -->>", "<on disk>"},
    {"a folder named without its slash", "<<!--#include virtual=\"/inc/dir\" -->>", "<" + Err + ">"},
    {"a folder without an index page", "<<!--#include virtual=\"/inc/\" -->>", "<" + Err + ">"},
    {"a folder by file", "<<!--#include file=\"inc/dir/\" -->>", "<" + Err + ">"},
    {"a json file", "<<!--#include file=\"data.json\" -->>", "<" + Err + ">"},
    {"a file with no ending", "<<!--#include virtual=\"/README\" -->>", "<" + Err + ">"},
    {"an access test without a path", "<<!--#if expr=\"-A\" -->>", "<" + Err},
    {"an escaped slash", "<<!--#include virtual=\"/inc%2fheader.html\" -->>", "<" + Err + ">"},
};
INSTANTIATE_TEST_SUITE_P(Errors, ServerPages, ::testing::ValuesIn(ErrorCases),
                         [](const auto &info) { return CaseName(info.param.name); });

// An expression in the page's text becomes a marker. Inside an attribute, script, style or title
// it becomes nothing, as a marker there would end up in the value or the code. Text around it
// stays: "p{color:${c}}" turns into "p{color:}", losing only the first closing brace. ASP pages
// know no EL, so "${x}" in site/p.asp is kept as plain text.
const PageCase JspCases[] = {
    {"directive gone", "<%@ page import=\"java.util.*\" %>A", "A", "site/p.jsp"},
    {"scriptlet, declaration and comment gone", "<% int i = 0; %>B<%! int j; %><%-- note %> --%>C", "BC", "site/p.jsp"},
    {"expression in text", "<p><%= user.getName() %></p>", "<p>" + Marker("user.getName()") + "</p>", "site/p.jsp"},
    {"EL in text", "<p>${user.name} & #{x}</p>", "<p>" + Marker("${user.name}") + " & " + Marker("#{x}") + "</p>",
     "site/p.jsp"},
    {"EL in an attribute", "<a href=\"${url}\" title='<%= t %>'>x</a>", "<a href=\"\" title=''>x</a>", "site/p.jsp"},
    {"expression in a script", "<script>var a = \"<%= x %>\" + ${y};</script>", "<script>var a = \"\" + ;</script>",
     "site/p.jsp"},
    {"EL in a title and a style", "<TITLE>${t}</TITLE><style>p{color:${c}}</style>${d}",
     "<TITLE></TITLE><style>p{color:}</style>" + Marker("${d}"), "site/p.jsp"},
    {"escaped EL", "\\${x}", "${x}", "site/p.jsp"},
    {"static include", "<%@ include file=\"inc/part.jspf\" %>!", "P" + Marker("y") + "!", "site/p.jsp"},
    {"jsp include with parameters",
     "<jsp:include page=\"/inc/header.html\"><jsp:param name=\"a\" value=\"b\"/></jsp:include>", "<h1>Head</h1>",
     "site/p.jsp"},
    {"jsp include of a jsp is processed", "<jsp:include page=\"inc/header.jsp\" />",
     "<b>" + Marker("${title}") + "</b>", "site/p.jsp"},
    {"a missing jsp include", "<jsp:include page=\"nope.jsp\"/>", Err, "site/p.jsp"},
    {"other actions gone", "<jsp:useBean id=\"u\" class=\"U\"/>X<jsp:setProperty name=\"u\" property=\"*\"/>", "X",
     "site/p.jsp"},
    {"custom tags kept", "<c:forEach items=\"${list}\" var=\"i\">${i}</c:forEach>",
     "<c:forEach items=\"\" var=\"i\">" + Marker("${i}") + "</c:forEach>", "site/p.jsp"},
    {"asp code", "<% Response.Write(\"x\") %>${x}<%= now %>", "${x}" + Marker("now"), "site/p.asp"},
    {"an unclosed scriptlet hides the rest", "a<% b", "a", "site/p.jsp"},
};
INSTANTIATE_TEST_SUITE_P(Jsp, ServerPages, ::testing::ValuesIn(JspCases),
                         [](const auto &info) { return CaseName(info.param.name); });

// The two flags are the last two arguments of ServerPageKindOf; ServerPageSite::input() passes
// true and false.
struct KindCase {
    const char *name;
    bool processOn;
    bool everyPage;
    ServerPageKind expected;
};

TEST(ServerPageKind, ByNameAndOptions)
{
    // everyPage makes an .htm page SSI, but leaves JSP pages as they are and does not reach .txt.
    // With processOn false, even a.shtml is None, whatever everyPage says. The name "shtml" has no
    // dot and so no ending.
    const KindCase cases[] = {
        {"a.shtml", true, false, ServerPageKind::Ssi},  {"a.SHTM", true, false, ServerPageKind::Ssi},
        {"a.stm", true, false, ServerPageKind::Ssi},    {"a.html", true, false, ServerPageKind::None},
        {"a.htm", true, true, ServerPageKind::Ssi},     {"a.jsp", true, false, ServerPageKind::Jsp},
        {"a.jspf", true, true, ServerPageKind::Jsp},    {"a.asp", true, false, ServerPageKind::Asp},
        {"a.shtml", false, true, ServerPageKind::None}, {"a.txt", true, true, ServerPageKind::None},
        {"shtml", true, true, ServerPageKind::None},
    };
    // The name is added to the message because the comparison alone would not tell which row
    // failed.
    for (const KindCase &c : cases)
        EXPECT_EQ(ServerPageKindOf(QLatin1String(c.name), c.processOn, c.everyPage), c.expected) << c.name;
}

TEST(SiteRoot, VirtualIncludesResolveAgainstTheSitesIndexedRoot)
{
    ServerPageSite site;
    site.write("site/inc/header.html", "h");
    // Neither b nor a has an index page, so the search climbs two folders to site, where the
    // constructor of ServerPageSite wrote index.html. Had it stopped at the page's folder,
    // "/inc/header.html" would not be found.
    const ServerPageOutput out = site.run("site/a/b/page.shtml", "<!--#include virtual=\"/inc/header.html\" -->");
    EXPECT_EQ(out.siteRoot, site.root);
    EXPECT_EQ(out.html, "h");
}

TEST(SiteRoot, JspRootIsTheFolderAboveWebInf)
{
    ServerPageSite site;
    // Puts a WEB-INF folder in app, below the index page in site. Both could mark a root, and the
    // nearer app must win, or the path "/WEB-INF/jspf/h.jspf" would lead nowhere. The included
    // fragment is processed as well, so its "${x}" becomes a marker.
    site.write("site/app/WEB-INF/jspf/h.jspf", "H${x}");
    site.write("site/app/pages/p.jsp", "");
    const ServerPageOutput out = site.run("site/app/pages/p.jsp", "<%@ include file=\"/WEB-INF/jspf/h.jspf\" %>");
    EXPECT_EQ(out.siteRoot, site.root + QStringLiteral("/app"));
    EXPECT_EQ(out.html, "H" + Marker("${x}"));
}

TEST(ServerPageSegments, MapEveryOutputByteToItsSource)
{
    ServerPageSite site;
    const QString part = site.write("site/part.txt", "part");
    const QByteArray page = "ab<!--#include file=\"part.txt\" -->cd<!--#echo var=\"DOCUMENT_NAME\" -->";
    const ServerPageInput in = site.input("site/page.shtml", page);
    const ServerPageOutput out = ProcessServerPage(in);
    ASSERT_EQ(out.html, "abpartcdpage.shtml");
    // Found by searching, so the numbers below stay right if the include directive is written
    // differently.
    const qsizetype afterInclude = page.indexOf("cd");
    // Output start, length, file, start in that file, and whether the bytes are a straight copy.
    // The lengths 2 + 4 + 2 + 10 cover the 18 bytes of "abpartcdpage.shtml" without a gap. The
    // echoed name stands nowhere in the source, so its segment points to the start of its
    // directive, two bytes after "cd" begins, and ends in false.
    const QList<ServerPageSegment> expected = {
        {0, 2, in.documentPath, 0, true},
        {2, 4, part, 0, true},
        {6, 2, in.documentPath, afterInclude, true},
        {8, 10, in.documentPath, afterInclude + 2, false},
    };
    EXPECT_EQ(out.segments, expected);
    // The page itself is not listed, only what it included.
    EXPECT_EQ(out.filesUsed, QStringList{part});
}

TEST(ServerPageInput, UnsavedTextOfAnOpenFileComesBeforeTheDisk)
{
    ServerPageSite site;
    const QString part = site.write("site/part.txt", "on disk");
    ServerPageInput in = site.input("site/page.shtml", "<!--#include file=\"part.txt\" -->");
    QStringList asked;
    // Stands in for the editor's open files: it notes each path it is asked for and answers with
    // text that differs from the disk, so the output shows which of the two was used.
    in.openText = [&](const QString &path) -> std::optional<QByteArray> {
        asked << path;
        return QByteArray("unsaved");
    };
    EXPECT_EQ(ProcessServerPage(in).html, "unsaved");
    // Asked once, with the full path of the included file; the page's own text comes from in.text
    // and is not asked for.
    EXPECT_EQ(asked, QStringList{part});
}

TEST(ServerPageInput, UntitledDocumentsUseTheirFolder)
{
    ServerPageSite site;
    site.write("site/part.txt", "p");
    ServerPageInput in =
        site.input("site/x.shtml", "<!--#include file=\"part.txt\" --><!--#echo var=\"DOCUMENT_NAME\" -->");
    // Cleared after input() has worked out documentFolder from it, so relative includes still find
    // part.txt while the document has no name to echo.
    in.documentPath.clear();
    EXPECT_EQ(ProcessServerPage(in).html, "p(none)");
}

TEST(ServerPageDepth, TenLevelsOfIncludesThenTheErrorText)
{
    ServerPageSite site;
    // Each file prints its number and includes the next. The chain reaches d19, well past the
    // limit, so it is the depth that stops it and not a missing file.
    for (int i = 0; i < 20; ++i)
        site.write(QStringLiteral("site/d%1.shtml").arg(i),
                   QByteArray::number(i) + "<!--#include file=\"d" + QByteArray::number(i + 1) + ".shtml\" -->");
    site.write("site/self.shtml", "s<!--#include virtual=\"/self.shtml\" -->");
    // The page itself does not count as a level: d0 to d9 are the ten includes, and the one for
    // d10 gives the error text.
    EXPECT_EQ(site.run("site/page.shtml", "<!--#include file=\"d0.shtml\" -->").html, "0123456789" + Err);
    // The text passed here has no "s" of its own, so the ten letters come from ten includes of the
    // file on disk. SSI lets a file include itself up to the limit.
    EXPECT_EQ(site.run("site/self.shtml", "<!--#include virtual=\"/self.shtml\" -->").html, "ssssssssss" + Err);
}

// A servlet container refuses a loop at once, and allows 16 levels of different files.
TEST(ServerPageDepth, JspStopsAtTheFirstRepeat)
{
    ServerPageSite site;
    site.write("site/loop.jsp", "L<jsp:include page=\"loop.jsp\"/>");
    // The first include of loop.jsp prints "L"; the one inside it names a file that is still being
    // included and is refused, where SSI would go on to ten levels.
    EXPECT_EQ(site.run("site/page.jsp", "<jsp:include page=\"loop.jsp\"/>").html, "L" + Err);
}

TEST(ServerPageVariables, PrintenvListsTheRequestInTheServersOrder)
{
    ServerPageSite site;
    // The time format makes each date a plain "%". Mine and MINE are one variable: it keeps the
    // spelling it was first set with and takes the later value, which is printed as entities.
    const QByteArray page = "<!--#config timefmt=\"%%\" --><!--#set var=\"Mine\" value=\"<1>\" --><!--#set "
                            "var=\"MINE\" value=\"<2>\" --><!--#printenv -->";
    // The file has to exist here, because USER_NAME comes from its owner.
    const QString path = site.write("site/page.shtml", "");
    const QByteArray owner = QFileInfo(path).owner().toUtf8();
    // The whole listing is compared, so a variable added, left out or moved fails the test. An
    // unset one is not listed: QUERY_STRING_UNESCAPED is absent, while QUERY_STRING is set but
    // empty.
    EXPECT_EQ(site.run("site/page.shtml", page).html,
              "REQUEST_METHOD=GET\nQUERY_STRING=\nREQUEST_URI=/page.shtml\nSCRIPT_NAME=/page.shtml\nDATE_LOCAL=%\n"
              "DATE_GMT=%\nLAST_MODIFIED=%\nDOCUMENT_URI=/page.shtml\nDOCUMENT_ARGS=\nUSER_NAME=" +
                  owner + "\nDOCUMENT_NAME=page.shtml\nMine=&lt;2&gt;\n");
    // Without a path, the five variables that come from it drop out: REQUEST_URI, SCRIPT_NAME,
    // DOCUMENT_URI, USER_NAME and DOCUMENT_NAME. The others keep their order.
    ServerPageInput untitled = site.input("site/page.shtml", page);
    untitled.documentPath.clear();
    EXPECT_EQ(ProcessServerPage(untitled).html,
              "REQUEST_METHOD=GET\nQUERY_STRING=\nDATE_LOCAL=%\nDATE_GMT=%\nLAST_MODIFIED=%\nDOCUMENT_ARGS=\n"
              "Mine=&lt;2&gt;\n");
}

TEST(ServerPageVariables, UserNameIsTheOwnerOfTheFileThatReadsItFirst)
{
    ServerPageSite site;
    const QString path = site.write("site/page.shtml", "");
    // Without an owner's name the comparison below would prove nothing, so the test stops here
    // instead.
    ASSERT_FALSE(QFileInfo(path).owner().isEmpty());
    EXPECT_EQ(site.run("site/page.shtml", "<!--#echo var=\"USER_NAME\" -->").html, QFileInfo(path).owner().toUtf8());
}

// The text box holds CR LF whatever the file has: a directive's values in a page whose file has LF
// alone read LF, as the server reads them; its text and the included files keep their own.
TEST(ServerPageLineBreaks, ValuesHaveTheLineBreaksOfTheFile)
{
    ServerPageSite site;
    // Sets a value with a CR LF of its own; it must read the same in both runs, as the flag set
    // below is about the page and not its includes.
    site.write("site/inc/crlf.shtml",
               "<!--#set var=\"w\" value=\"c\r\nd\" --><!--#echo encoding=\"url\" var=\"w\" -->");
    // URL encoding makes the line breaks in the values visible: CR LF shows as "%0d%0a" and LF
    // alone as "%0a". The CR LF between the two directives is page text and is sent as it is.
    ServerPageInput in =
        site.input("site/page.shtml", "<!--#set var=\"v\" value=\"a\r\nb\" -->\r\n<!--#echo "
                                      "encoding=\"url\" var=\"v\" -->|<!--#include virtual=\"/inc/crlf.shtml\" -->");
    EXPECT_EQ(ProcessServerPage(in).html, "\r\na%0d%0ab|c%0d%0ad");
    // Changes one thing in the output: the page's own value goes from "a%0d%0ab" to "a%0ab".
    in.lineFeedsOnly = true;
    EXPECT_EQ(ProcessServerPage(in).html, "\r\na%0ab|c%0d%0ad");
}

// What the server only writes in its error log is noted where it came from, for the Problems panel.
TEST(ServerPageNotes, AnInvalidRegularExpressionIsNotedAtItsDirective)
{
    ServerPageSite site;
    // {2,1} asks for at least two and at most one, which makes the expression invalid in another
    // way than the open parenthesis in the page.
    const QString included = site.write("site/inc/bad.shtml", "<!--#if expr=\"x = /a{2,1}/\" -->B<!--#endif -->");
    // Taken as matching, "!=" is false and hides "no", while "=" in the included file is true and
    // prints "B"; with the leading "A" that gives "AB".
    const QByteArray page =
        "A<!--#if expr=\"$x != /(/\" -->no<!--#endif --><!--#include virtual=\"/inc/bad.shtml\" -->";
    const ServerPageInput in = site.input("site/page.shtml", page);
    const ServerPageOutput out = ProcessServerPage(in);
    EXPECT_EQ(out.html, "AB");
    ASSERT_EQ(out.notes.size(), 2);
    EXPECT_EQ(out.notes[0].file, in.documentPath);
    // The directive starts after the single byte "A". In the included file it is the first thing,
    // so the second note starts at 0.
    EXPECT_EQ(out.notes[0].sourceStart, 1);
    EXPECT_EQ(out.notes[0].message, QStringLiteral("The regular expression /(/ is not valid (missing closing "
                                                   "parenthesis); the server takes it as matching."));
    // The included file is noted by its canonical path, which can differ from the one write()
    // returned when the temporary folder is reached through a link.
    EXPECT_EQ(out.notes[1].file, QFileInfo(included).canonicalFilePath());
    EXPECT_EQ(out.notes[1].sourceStart, 0);
    // Only the start is compared; the reason in the brackets is left open.
    EXPECT_TRUE(out.notes[1].message.startsWith(QStringLiteral("The regular expression /a{2,1}/ is not valid (")))
        << qPrintable(out.notes[1].message);
}

TEST(ServerPageKindNone, ComesBackAsItIs)
{
    ServerPageSite site;
    ServerPageInput in = site.input("site/page.shtml", "<!--#include file=\"x\" --><% y %>");
    // input() has already chosen SSI from the ending, so the kind has to be changed afterwards.
    // The text holds both an SSI directive and a scriptlet, and neither may be touched, not even
    // the include of a missing file.
    in.kind = ServerPageKind::None;
    EXPECT_EQ(ProcessServerPage(in).html, in.text);
}
} // namespace
