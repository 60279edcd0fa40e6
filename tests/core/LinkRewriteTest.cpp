// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a site's links across a move: which addresses of a page, style sheet or script name a
// file, and how each is written again, in the form it had, once its file or the page has moved.
#include "core/site/LinkRewrite.h"
#include "core/text/TextFormat.h"

#include <gtest/gtest.h>

namespace
{
// Has no final slash; the code below puts one between it and a path.
const QString Root = QStringLiteral("/site");

struct RewriteCase {
    const char *name;
    // Where the page lies before the move. When the move takes the page along, LinkEdits has to
    // work out its new place itself: with blog moved to old/blog, "../index.html" in
    // blog/post.html becomes "../../index.html", while "pic.png" moved too and stays as it is.
    const char *file; // below the root
    // Equal in the rows where no address may change.
    QByteArray text, expected;
    // A file or a folder, without a final slash in either case. A folder takes along what lies
    // below it: pics to photos turns "pics/my%20a.png" into "photos/my%20a.png", with the escaped
    // name left as it was written.
    const char *from, *to; // below the root
};

SiteMove MoveOf(const char *from, const char *to)
{
    return {Root + QLatin1Char('/') + QString::fromUtf8(from), Root + QLatin1Char('/') + QString::fromUtf8(to)};
}
} // namespace

TEST(LinkEdits, EachReferenceKeepsItsFormAndLeadsWhereItLed)
{
    // What counts as an address depends on where it stands. The same page.html is rewritten in
    // href but left alone in title, in data-src and in the text between tags. An address with a
    // computed part such as ${dir} stays, since its target cannot be known, and so does one that
    // climbs above the root. Quotes, letter case, a leading "./", the query and the fragment
    // survive: "page.html?x=1#top" becomes "home.html?x=1#top".
    const RewriteCase cases[] = {
        // A renamed image.
        {"RelativeBeside", "index.html", R"(<img src="logo.png">)", R"(<img src="brand.png">)", "logo.png",
         "brand.png"},
        {"RelativeBelow", "index.html", R"(<IMG SRC='img/logo.png' alt=x>)", R"(<IMG SRC='img/brand.png' alt=x>)",
         "img/logo.png", "img/brand.png"},
        {"Unquoted", "index.html", "<img src=img/logo.png>", "<img src=img/brand.png>", "img/logo.png",
         "img/brand.png"},
        {"UpAndOver", "blog/post.html", R"(<a href="../img/logo.png">)", R"(<a href="../img/brand.png">)",
         "img/logo.png", "img/brand.png"},
        {"FromRoot", "blog/post.html", R"(<a href="/img/logo.png">)", R"(<a href="/img/brand.png">)", "img/logo.png",
         "img/brand.png"},
        {"QueryAndFragmentKept", "index.html", R"(<a href="page.html?x=1#top">)", R"(<a href="home.html?x=1#top">)",
         "page.html", "home.html"},
        {"DotSlashKept", "index.html", R"(<a href="./page.html">)", R"(<a href="./home.html">)", "page.html",
         "home.html"},
        {"EscapedFolderKeptNewNameEscaped", "index.html", R"(<img src="my%20pics/a.png">)",
         R"(<img src="my%20pics/new%20one.png">)", "my pics/a.png", "my pics/new one.png"},
        {"EscapedNameFollowsItsFolder", "index.html", R"(<img src="pics/my%20a.png">)",
         R"(<img src="photos/my%20a.png">)", "pics", "photos"},
        {"BackgroundAndAction", "index.html", R"(<body background="bg.gif"><form action="go.jsp">)",
         R"(<body background="paper.gif"><form action="go.jsp">)", "bg.gif", "paper.gif"},
        {"OtherFilesUntouched", "index.html", R"(<a href="other.html"><a href="page.htm">)",
         R"(<a href="other.html"><a href="page.htm">)", "page.html", "home.html"},
        {"WebAddressesUntouched", "index.html", R"(<a href="http://example.com/page.html">)",
         R"(<a href="http://example.com/page.html">)", "page.html", "home.html"},
        {"NotAnAddressAttribute", "index.html", R"(<a title="page.html" data-src="page.html">)",
         R"(<a title="page.html" data-src="page.html">)", "page.html", "home.html"},
        {"TextOutsideTagsUntouched", "index.html", "href=\"page.html\" <p>src=page.html</p>",
         "href=\"page.html\" <p>src=page.html</p>", "page.html", "home.html"},
        {"ComputedUntouched", "index.shtml", R"(<!--#include virtual="/${dir}/page.html" -->)",
         R"(<!--#include virtual="/${dir}/page.html" -->)", "page.html", "home.html"},
        // Style sheets.
        {"CssUrlForms", "css/site.css", "a{background:url(../img/a.png)} b{background:URL( \"../img/a.png\" )}",
         "a{background:url(../img/b.png)} b{background:URL( \"../img/b.png\" )}", "img/a.png", "img/b.png"},
        {"CssImport", "css/site.css", "@import \"base.css\";\n@import url('base.css');",
         "@import \"core.css\";\n@import url('core.css');", "css/base.css", "css/core.css"},
        {"BareUrlEscapesBrackets", "css/site.css", "a{background:url(a.png)}", "a{background:url(a%28b%29.png)}",
         "css/a.png", "css/a(b).png"},
        {"StyleAttribute", "index.html", R"~(<div style="background: url('img/a.png')">)~",
         R"~(<div style="background: url('img/b.png')">)~", "img/a.png", "img/b.png"},
        // Server-side includes and JSP.
        {"SsiVirtualAndFile", "index.shtml",
         "<!--#include virtual=\"/inc/head.html\" -->\r\n<!--#include file=\"inc/head.html\" -->",
         "<!--#include virtual=\"/inc/top.html\" -->\r\n<!--#include file=\"inc/top.html\" -->", "inc/head.html",
         "inc/top.html"},
        {"SsiFsizeFlastmod", "index.shtml", "<!--#fsize file=\"a.zip\" --> <!--#flastmod virtual=\"a.zip\" -->",
         "<!--#fsize file=\"b.zip\" --> <!--#flastmod virtual=\"b.zip\" -->", "a.zip", "b.zip"},
        {"SsiFileThatMustClimbBecomesVirtual", "index.shtml", "<!--#INCLUDE FILE=\"inc/head.html\" -->",
         "<!--#INCLUDE VIRTUAL=\"../inc/head.html\" -->", "index.shtml", "pages/index.shtml"},
        {"NotAnSsiDirective", "index.shtml", "<!--#echo var=\"file\" --><!--#exec cmd=\"x\" file=\"a.zip\" -->",
         "<!--#echo var=\"file\" --><!--#exec cmd=\"x\" file=\"a.zip\" -->", "a.zip", "b.zip"},
        {"JspIncludeAndForward", "shop/cart.jsp",
         "<%@ include file=\"../inc/head.jspf\" %><jsp:include page=\"/inc/head.jspf\"/>"
         "<jsp:forward page=\"../inc/head.jspf\" />",
         "<%@ include file=\"../inc/top.jspf\" %><jsp:include page=\"/inc/top.jspf\"/>"
         "<jsp:forward page=\"../inc/top.jspf\" />",
         "inc/head.jspf", "inc/top.jspf"},
        {"JspPageDirectiveUntouched", "shop/cart.jsp", "<%@ page import=\"head.jspf\" %>",
         "<%@ page import=\"head.jspf\" %>", "shop/head.jspf", "shop/top.jspf"},
        // A moved folder: references into it follow it, and its own pages' references out of it.
        {"IntoAMovedFolder", "index.html", R"(<img src="img/a.png"><img src="/img/b/c.png">)",
         R"(<img src="media/a.png"><img src="/media/b/c.png">)", "img", "media"},
        {"OutOfAMovedPage", "blog/post.html", R"(<a href="../index.html"><img src="pic.png"><a href="/x.html">)",
         R"(<a href="../../index.html"><img src="pic.png"><a href="/x.html">)", "blog", "old/blog"},
        {"PageMovedBesideItsLinks", "blog/post.html", R"(<a href="../index.html"><img src="pic.png">)",
         R"(<a href="index.html"><img src="blog/pic.png">)", "blog/post.html", "post.html"},
        {"OutAndBackIntoTheMovedFolder", "a/p.html", R"(<img src="../a/x.png">)", R"(<img src="x.png">)", "a", "b"},
        {"AFolderReferenceKeepsItsSlash", "index.html", R"(<a href="blog/">)", R"(<a href="news/">)", "blog", "news"},
        {"ToItsOwnFolder", "index.html", R"(<a href="blog/">)", R"(<a href="./">)", "index.html", "blog/index.html"},
        {"SelfReference", "page.html", R"(<a href="page.html#top">)", R"(<a href="home.html#top">)", "page.html",
         "home.html"},
        // Scripts: only "/" addresses are theirs, a relative one resolves against the page that runs it.
        {"ScriptFromRootOnly", "js/app.js", "img.src = \"<img src='/img/a.png'><img src='img/a.png'>\";",
         "img.src = \"<img src='/img/b.png'><img src='img/a.png'>\";", "img/a.png", "img/b.png"},
        {"AboveTheRootUntouched", "index.html", R"(<a href="../outside/page.html">)",
         R"(<a href="../outside/page.html">)", "page.html", "home.html"},
    };
    for (const RewriteCase &c : cases) {
        const QString file = Root + QLatin1Char('/') + QLatin1String(c.file);
        // The text is the page as it was before the move, and so is the path given for it.
        const QList<LinkEdit> edits = LinkEdits(c.text, file, Root, MoveOf(c.from, c.to));
        // Comparing the whole text also catches an edit too many or one a byte out of place, not
        // just a wrong new address.
        EXPECT_EQ(ApplyEdits(c.text, edits), c.expected) << c.name;
    }
}

TEST(LinkReferences, WhereEachLeadsAndInWhatForm)
{
    // One address in each of the three forms. The two-byte é stands in the last one, where an end
    // counted in characters would fall a byte short.
    const QByteArray text = "<a href=\"../a%20b.html#x\"> <!--#include file=\"inc/h.html\" --> "
                            "<img src=\"/img/é.png\">";
    const QList<LinkReference> found = LinkReferences(text, QStringLiteral("/site/blog/p.shtml"), Root);
    // Stops here on a wrong count, because the lines below index the list up to 2.
    ASSERT_EQ(found.size(), 3);
    // The target is a path, not an address: %20 is decoded, the fragment is gone, and "../" has
    // been resolved from /site/blog.
    EXPECT_EQ(found[0].target, QStringLiteral("/site/a b.html"));
    EXPECT_EQ(found[0].form, LinkReference::Form::Relative);
    // The range covers the path part alone, without the quotes or "#x", so that replacing it
    // leaves both in place.
    EXPECT_EQ(text.mid(found[0].start, found[0].end - found[0].start), "../a%20b.html");
    EXPECT_EQ(found[1].target, QStringLiteral("/site/blog/inc/h.html"));
    EXPECT_EQ(found[1].form, LinkReference::Form::FromPage);
    // The attribute's name has a range of its own because it may have to change too. An include
    // with file cannot climb out of the page's folder, so a page moved into pages/ gets
    // virtual="../inc/head.html" instead, in capitals where file was.
    EXPECT_EQ(text.mid(found[1].nameStart, found[1].nameEnd - found[1].nameStart), "file");
    EXPECT_EQ(found[2].target, QStringLiteral("/site/img/é.png"));
    // The leading slash stands for the site's root, not the disk's, so /img/é.png leads to
    // /site/img/é.png.
    EXPECT_EQ(found[2].form, LinkReference::Form::FromRoot);
    // Offsets count UTF-8 bytes past a character of two.
    EXPECT_EQ(text.mid(found[2].start, found[2].end - found[2].start), "/img/é.png");
}

TEST(UpdateFileLinks, OnlyTheAddressesChangeWhateverTheFilesBytes)
{
    // The new name holds é, so the result shows which encoding the file was taken to have.
    const SiteMove move = MoveOf("img/a.png", "img/été.png");
    const QString page = Root + QStringLiteral("/index.html");
    const struct {
        const char *name;
        // The é is written in the file's own encoding: C3 A9 in UTF-8, the single byte E9 in
        // windows-1252. A file of plain ASCII gets %C3%A9 instead and stays ASCII, even if it
        // declares windows-1252. The mark, the odd breaks and a missing last break must come
        // through unchanged, which a pass through LineBreaks::FromFile would not allow. When
        // adding rows, note that a hex escape swallows any hex digits after it, so a byte followed
        // by a letter from a to f needs a split literal.
        QByteArray file, expected;
    } cases[] = {
        {"Utf8WithMarkAndMixedBreaks", "\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n<img src=\"img/a.png\">\n\r",
         "\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n<img src=\"img/\xC3\xA9t\xC3\xA9.png\">\n\r"},
        {"Windows1252CrLfHoldsTheNewName", "<p>caf\xE9</p>\r\n<img src=\"img/a.png\">\r\n",
         "<p>caf\xE9</p>\r\n<img src=\"img/\xE9t\xE9.png\">\r\n"},
        {"PlainAsciiStaysAscii", "<meta charset=\"windows-1252\"><img src=\"img/a.png\">",
         "<meta charset=\"windows-1252\"><img src=\"img/%C3%A9t%C3%A9.png\">"},
        {"NoLastLineBreak", "<img src='img/a.png'>", "<img src='img/%C3%A9t%C3%A9.png'>"},
    };
    for (const auto &c : cases) {
        const FileLinkUpdate update = UpdateFileLinks(c.file, page, Root, move);
        EXPECT_EQ(update.bytes, c.expected) << c.name;
        // Counts the addresses rewritten, one in each row.
        EXPECT_EQ(update.links, 1) << c.name;
        EXPECT_TRUE(update.error.isEmpty()) << c.name;
    }
    // A name windows-1252 cannot hold is escaped as UTF-8.
    const FileLinkUpdate euro =
        UpdateFileLinks("caf\xE9 <img src=\"img/a.png\">", page, Root, MoveOf("img/a.png", "img/€ ☃.png"));
    // The choice is made for each character, not for the whole name: € exists in windows-1252 as
    // byte 80 and goes in as it is, the blank is escaped in any case, and the snowman has no byte
    // there, so its UTF-8 bytes E2 98 83 are escaped.
    EXPECT_EQ(euro.bytes, "caf\xE9 <img src=\"img/\x80%20%E2%98%83.png\">");
}

TEST(MayNameMoved, TheLongestPlainRunOfTheNameMustBeThere)
{
    // A quick check of the raw bytes, which may say yes for nothing but must not say no to a file
    // that does name the moved one. Of "my logo.png" the run "logo.png" is sought, since the blank
    // may be written as %20. The folder does not help: "img/" stands in the second file and the
    // answer is still no. A name without a plain run, or a file in UTF-16, whose letters are not
    // single bytes, leaves nothing to search for.
    const struct {
        const char *name;
        const char *from;
        QByteArray file;
        bool may;
    } cases[] = {
        {"Named", "img/logo.png", "<img src=\"img/logo.png\">", true},
        {"NotNamed", "img/logo.png", "<img src=\"img/other.png\">", false},
        {"EscapedSpaceLeavesARun", "img/my logo.png", "<img src=\"img/my%20logo.png\">", true},
        {"NonAsciiNameCannotBeRuledOut", "img/éé", "anything", true},
        {"Utf16CannotBeRuledOut", "img/logo.png", "\xFF\xFE<\0", true},
    };
    // The new name is the same in each row, as a file can only contain the old one.
    for (const auto &c : cases)
        EXPECT_EQ(MayNameMoved(c.file, MoveOf(c.from, "x")), c.may) << c.name;
}

TEST(LinkQuestion, CountsAndTheFilesFromTheRoot)
{
    // Links and files take their plural separately, each by its own count.
    EXPECT_EQ(LinkQuestion(14, 9), QStringLiteral("Update 14 links in 9 files?"));
    EXPECT_EQ(LinkQuestion(1, 1), QStringLiteral("Update 1 link in 1 file?"));
    // The last argument limits how many files are named; with 2 of 3 shown, the rest shrinks to a
    // count on a line of its own.
    EXPECT_EQ(LinkFileList({"/site/index.html", "/site/blog/a.html", "/site/blog/b.html"}, Root, 2),
              QStringLiteral("index.html\r\nblog/a.html\r\nand 1 more"));
}
