// SPDX-License-Identifier: GPL-3.0-or-later
// The addresses a page names as files of its site: the one at the caret, where it leads (never
// above the root), the site a page's paths point to, and what a dropped file is written as.
#include "core/server/SiteAddress.h"
#include "core/server/SiteRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
// Runs snippets of HTML, server-side includes and JSP, and paths of dropped files, through the
// address functions and compares the resulting texts. AddressAt or NamedAddresses first picks
// addresses out of the markup; SiteFileOf then turns one into a path, or OfferedSite looks for a
// folder that would make one work, starting from the root PageRoot gives. The caret and drop tests
// use fixed paths that they don't create. The offer and root tests build small trees in a
// temporary folder, because their results depend on which files exist.
QString Root(const QTemporaryDir &dir)
{
    return dir.path();
}
} // namespace

TEST(SiteAddress, TheAddressAtTheCaretAndWhereItLeads)
{
    const QString root = QStringLiteral("/srv/site");
    const QString folder = QStringLiteral("/srv/site/blog/2021");
    // An empty file with found left true means that there is an address but it leads to no file;
    // found = false means that there is no address at the caret at all. "../index.html#top" goes
    // up from 2021 to blog and loses its fragment, and "/img/logo.png?v=2" starts at the root and
    // loses its query. Four ".." from /srv/site/blog/2021 would reach "/", outside the root.
    const struct {
        const char *line; // the caret at "|"
        const char *file; // "" where no file is named
        bool found = true;
    } cases[] = {
        {"<a href=\"../in|dex.html#top\">", "/srv/site/blog/index.html"},
        {"<img src='/img/lo|go.png?v=2'>", "/srv/site/img/logo.png"},
        {"<!--#include virtual=\"/inc/he|ader.html\" -->", "/srv/site/inc/header.html"},
        {"<!--#include file=\"foot|er.html\" -->", "/srv/site/blog/2021/footer.html"},
        {"<!--#include file=\"../fo|oter.html\" -->", ""}, // file= stays in the page's folder
        {"<jsp:include page=\"/WEB|-INF/x.jsp\"/>", "/srv/site/WEB-INF/x.jsp"},
        {"<%@ include file=\"top.j|sp\" %>", "/srv/site/blog/2021/top.jsp"},
        {"<a href=\"../../../../et|c/passwd\">", ""}, // never above the root
        {"<a href=\"https://exa|mple.org/\">", ""},
        {"<a href=\"x.html\">te|xt</a>", "", false},
        {"<a href=\"|\">", "", false},
    };
    for (const auto &c : cases) {
        QByteArray line(c.line);
        // The marker's index is the caret once the marker is gone, as the bytes before it don't
        // move. In the first row it is 14: nine bytes of <a href=" and five of ../in.
        const qsizetype caret = line.indexOf('|');
        line.remove(caret, 1);
        const std::optional<NamedAddress> address = AddressAt(line, caret);
        SCOPED_TRACE(c.line);
        ASSERT_EQ(address.has_value(), c.found);
        // Rows without an address end here, as there is nothing to resolve.
        if (!address)
            continue;
        const std::optional<QString> file = SiteFileOf(*address, folder, root);
        // No file becomes the empty text, which is how the table writes it.
        EXPECT_EQ(file.value_or(QString()), QString::fromUtf8(c.file));
    }
    // Without a root a "/" path names no file.
    const std::optional<NamedAddress> rooted = AddressAt("<a href=\"/a.html\">", 10);
    // Caret 10 is just behind the slash, inside the address. The check guards the dereference
    // below.
    ASSERT_TRUE(rooted);
    EXPECT_EQ(SiteFileOf(*rooted, folder, std::nullopt), std::nullopt);
}

TEST(SiteAddress, APageOutsideAnySiteIsOfferedTheFolderItsPathsPointTo)
{
    QTemporaryDir dir;
    const QString base = Root(dir);
    for (const char *file : {"home/projects/site/inc/header.html", "home/projects/site/blog/page.shtml",
                             "home/projects/site/img/a.png", "home/other.txt"}) {
        // Opening a file for writing doesn't create its folders, so they are made first.
        QDir().mkpath(QFileInfo(base + QLatin1Char('/') + QLatin1String(file)).path());
        // The temporary QFile closes at the end of the statement and leaves an empty file; only
        // its existence matters.
        QFile(base + QLatin1Char('/') + QLatin1String(file)).open(QIODevice::WriteOnly);
    }
    // The boundary is the folder that stands for the user's home; the page lies three levels below
    // it.
    const QStringList boundaries = {base + QStringLiteral("/home")};
    const QString page = base + QStringLiteral("/home/projects/site/blog");
    // "/inc/header.html" exists beneath site but not beneath blog or projects, so site is offered.
    // "../../../other.txt" does lead to an existing file, home/other.txt, but only home itself
    // would hold both it and the page. The last row's path exists in the site too, yet its address
    // names another host.
    const struct {
        const char *text;
        const char *asked, *folder; // "" for no offer
    } cases[] = {
        {"<!--#include virtual=\"/inc/header.html\" -->", "/inc/header.html", "home/projects/site"},
        {"<img src=\"../img/a.png\">", "../img/a.png", "home/projects/site"},
        {"<img src=\"/missing.png\">", "", ""},
        {"<img src=\"../../../other.txt\">", "", ""}, // the home folder is never offered
        {"<a href=\"https://example.org/inc/header.html\">", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<SiteOffer> offer =
            OfferedSite(NamedAddresses(c.text), page, PageRoot(page, boundaries), boundaries);
        // The first character of an empty text is its terminating zero, so this expects an offer
        // just where the row names a folder.
        ASSERT_EQ(offer.has_value(), *c.folder != 0);
        if (offer) {
            EXPECT_EQ(offer->asked, QString::fromUtf8(c.asked));
            EXPECT_EQ(offer->folder, base + QLatin1Char('/') + QLatin1String(c.folder));
        }
    }
    // Once the folder is the site, nothing is left to offer.
    const QStringList sites = {base + QStringLiteral("/home/projects/site")};
    // The same include as in the first row, which got an offer; only the list of sites given to
    // PageRoot differs.
    EXPECT_EQ(OfferedSite(NamedAddresses("<!--#include virtual=\"/inc/header.html\" -->"), page,
                          PageRoot(page, boundaries, sites), boundaries),
              std::nullopt);
}

TEST(SiteAddress, ADroppedFileIsItsAddressOrTheElementForItsKind)
{
    const QString page = QStringLiteral("/srv/site/blog");
    // Addresses are relative to the page's folder, so a file beside the page needs no "../". Upper
    // case applies to the tag, the attribute names and STYLESHEET, but not to the path. In the
    // last row "&" is escaped twice over in different ways: as %26 in the address and as &amp; in
    // the link's text.
    const struct {
        const char *file;
        bool asTag;
        TagCase tagCase;
        const char *text;
    } cases[] = {
        {"/srv/site/img/a b.png", false, TagCase::Lower, "../img/a%20b.png"},
        {"/srv/site/img/a.png", true, TagCase::Lower, "<img src=\"../img/a.png\">"},
        {"/srv/site/css/site.css", true, TagCase::Upper, "<LINK REL=\"STYLESHEET\" HREF=\"../css/site.css\">"},
        {"/srv/site/blog/menu.js", true, TagCase::Lower, "<script src=\"menu.js\"></script>"},
        {"/srv/site/blog/q&a.html", true, TagCase::Lower, "<a href=\"q%26a.html\">q&amp;a.html</a>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DroppedFileText(QString::fromUtf8(c.file), page, c.asTag, c.tagCase), QString::fromUtf8(c.text))
            << c.file;
}

TEST(SiteAddress, ThePreviewSaysWhichRootItUsesAndWhy)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    // Only marked holds an index page; plain has nothing that marks a root.
    for (const char *file : {"home/marked/index.html", "home/marked/sub/page.html", "home/plain/page.html"}) {
        QDir().mkpath(QFileInfo(base + QLatin1Char('/') + QLatin1String(file)).path());
        QFile(base + QLatin1Char('/') + QLatin1String(file)).open(QIODevice::WriteOnly);
    }
    const QStringList boundaries = {base + QStringLiteral("/home")};
    const QString home = QDir::toNativeSeparators(base);
    // The page in marked/sub gets marked as its root, because of the index page there, until sub
    // itself is listed as an open site, which takes precedence. In plain the page's own folder
    // serves. The last row's folder is the boundary itself, so it gets no root.
    const struct {
        const char *folder;
        QStringList sites;
        QString text;
    } cases[] = {
        {"home/marked/sub",
         {},
         QStringLiteral("Site root: ") + home +
             QStringLiteral("/home/marked (the highest folder with a server's "
                            "marker: .htaccess, WEB-INF or an index page)")},
        {"home/plain",
         {},
         QStringLiteral("Site root: ") + home + QStringLiteral("/home/plain (the page's own folder)")},
        {"home/marked/sub",
         {base + QStringLiteral("/home/marked/sub")},
         QStringLiteral("Site root: ") + home + QStringLiteral("/home/marked/sub (the open site)")},
        {"home",
         {},
         QStringLiteral("No site root: the page's folder holds more than a site, so only the files beside it load")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RootDescription(base + QLatin1Char('/') + QLatin1String(c.folder), boundaries, c.sites), c.text)
            << c.folder;
}
