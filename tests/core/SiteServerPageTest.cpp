// SPDX-License-Identifier: GPL-3.0-or-later
// A server page of an open site, processed as its server would send it: the site's folder is the
// document root, whatever markers lie below it, so a page in a subfolder climbs to it with "..",
// names the root's files with "/", and reads its own path from the root.
#include "ServerPageSite.h"

#include <gtest/gtest.h>

TEST(SiteServerPage, ASubfolderPageOfAnOpenSiteResolvesAgainstTheSite)
{
    ServerPageSite site;
    // A folder without an index page: only the open site makes the site's folder its root.
    site.write(QStringLiteral("plain/inc/a.html"), "ROOT-A");
    site.write(QStringLiteral("plain/sub/inc/a.html"), "NEARER-A");
    site.write(QStringLiteral("plain/blog/2021/index.html"), "a marker below the site's folder");
    const QStringList sites = {site.home + QStringLiteral("/plain")};
    const struct {
        const char *page, *text, *shown;
    } cases[] = {
        {"plain/sub2/page.shtml", "<!--#include virtual=\"../inc/a.html\" -->", "ROOT-A"},
        {"plain/sub/page.shtml", "<!--#include virtual=\"/inc/a.html\" -->", "ROOT-A"},
        {"plain/sub/page.shtml", "<!--#include virtual=\"inc/a.html\" -->", "NEARER-A"},
        {"plain/blog/2021/74-deep.shtml", "<!--#echo var=\"DOCUMENT_URI\" -->", "/blog/2021/74-deep.shtml"},
        {"plain/blog/2021/74-deep.shtml",
         "<!--#if expr=\"$DOCUMENT_URI = /^\\/blog\\//\" -->blog<!--#else -->other<!--#endif -->", "blog"},
        // ".." climbs to the root and no higher.
        {"plain/sub2/page.shtml", "<!--#include virtual=\"../../site/index.html\" -->",
         "[an error occurred while processing this directive]"},
    };
    for (const auto &c : cases) {
        ServerPageInput in = site.input(QLatin1String(c.page), c.text);
        in.sites = sites;
        EXPECT_EQ(ProcessServerPage(in).html, QByteArray(c.shown)) << c.page << ": " << c.text;
    }
}
