// SPDX-License-Identifier: GPL-3.0-or-later
// Where a page's site begins, and what a previewed page may load: never above its site or a
// boundary folder, never a hidden file, never through a link to elsewhere.
#include "core/server/SiteRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace
{
class PageSite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *file :
             {"home/index.html", "home/pic.png", "home/.bashrc", "home/secret.txt", "home/site/index.html",
              "home/site/a/.htaccess", "home/site/a/b/page.html", "home/site/css/x.css", "home/site/.git/config",
              "home/plain/a/page.html", "home/Downloads/site/climb.shtml", "home/Downloads/index.html",
              "other/index.html", "other/x/y/page.html", "home/site/WEB-INF/web.xml"})
            write(QLatin1String(file));
        ASSERT_TRUE(QFile::link(at("home/secret.txt"), at("home/site/link.txt")));
    }
    QString at(const char *path) const { return dir.path() + QLatin1Char('/') + QLatin1String(path); }
    void write(const QString &path) const
    {
        QDir().mkpath(QFileInfo(dir.filePath(path)).path());
        QFile f(dir.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList boundaries() const { return {at("home"), at("home/Downloads")}; }

    QTemporaryDir dir;
};
} // namespace

TEST_F(PageSite, IsTheHighestMarkedFolderBelowTheBoundaries)
{
    const struct {
        const char *pageFolder;
        std::optional<const char *> root;
    } cases[] = {
        // The index page above the .htaccess: the highest marked folder.
        {"home/site/a/b", "home/site"},
        {"home/site", "home/site"},
        // No marker: the page's own folder.
        {"home/plain/a", "home/plain/a"},
        // The walk stops below a boundary: the index pages of Downloads and the home are never reached.
        {"home/Downloads/site", "home/Downloads/site"},
        // Outside the home folder the walk stops below the folders above a boundary.
        {"other/x/y", "other"},
        // A boundary folder, or one above it, has no root.
        {"home", std::nullopt},
        {"home/Downloads", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<QString> root = PageRoot(at(c.pageFolder), boundaries());
        SCOPED_TRACE(c.pageFolder);
        ASSERT_EQ(root.has_value(), c.root.has_value());
        if (root) {
            EXPECT_EQ(*root, at(*c.root));
        }
    }
    EXPECT_EQ(PageRoot(QStringLiteral("/"), boundaries()), std::nullopt);
}

TEST_F(PageSite, APageLoadsFromItsSiteOnlyAndNothingHidden)
{
    const struct {
        const char *pageFolder, *file;
        bool mayLoad;
    } cases[] = {
        {"home/site/a/b", "home/site/css/x.css", true},
        {"home/site/a/b", "home/site/a/b/page.html", true},
        {"home/site/a/b", "home/site/a/b/missing.png", true},
        {"home/site/a/b", "home/site/.git/config", false},
        {"home/site/a/b", "home/secret.txt", false},
        {"home/site/a/b", "home/site/../secret.txt", false},
        {"home/site/a/b", "home/site/link.txt", false},
        {"home/site/a/b", "other/index.html", false},
        // Without a root (a boundary folder), only what stands beside the page, never hidden.
        {"home", "home/pic.png", true},
        {"home", "home/site/css/x.css", false},
        {"home", "home/.bashrc", false},
        {"home/Downloads/site", "home/Downloads/index.html", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageMayLoad(at(c.file), at(c.pageFolder), boundaries()), c.mayLoad)
            << c.pageFolder << " loading " << c.file;
    EXPECT_FALSE(PageMayLoad(QStringLiteral("relative.png"), at("home/site"), boundaries()));
}

TEST(BoundaryFolders, HoldTheHomeFolderAndTmp)
{
    const QStringList boundaries = BoundaryFolders();
    EXPECT_TRUE(boundaries.contains(QDir::cleanPath(QDir::homePath())));
    EXPECT_TRUE(boundaries.contains(QStringLiteral("/tmp")));
    EXPECT_TRUE(IsBoundaryOrAbove(QStringLiteral("/"), boundaries));
}

TEST_F(PageSite, AnOpenSiteIsTheRootOfEveryPageInIt)
{
    // The deepest open site holding the page wins over markers and over an open site above it.
    const QStringList sites = {at("home/site"), at("home/site/a"), at("home/plain")};
    const struct {
        const char *pageFolder, *root;
    } cases[] = {
        {"home/site/a/b", "home/site/a"},
        {"home/site/css", "home/site"},
        {"home/plain/a", "home/plain"},
        {"other/x/y", "other"}, // outside the open sites: the marker rule
    };
    for (const auto &c : cases)
        EXPECT_EQ(PageRoot(at(c.pageFolder), boundaries(), sites), std::optional<QString>(at(c.root))) << c.pageFolder;
    EXPECT_TRUE(PageMayLoad(at("home/plain/x.css"), at("home/plain/a"), boundaries(), sites));
    EXPECT_FALSE(PageMayLoad(at("home/site/css/x.css"), at("home/site/a/b"), boundaries(), sites));
}

TEST_F(PageSite, FoldersThatHoldMoreThanASiteAreRefused)
{
    const struct {
        QString folder;
        bool refused;
    } cases[] = {
        {QStringLiteral("/"), true},
        {QStringLiteral("/etc"), true},
        {QStringLiteral("/usr"), true},
        {QStringLiteral("/proc"), true},
        {QStringLiteral("/tmp"), true},
        {at("home"), true},           // the home folder itself
        {at("home/Downloads"), true}, // a desktop folder
        {at(""), true},               // above the home folder
        {at("home/site"), false},
        {at("home/Downloads/site"), false},
        {at("other"), false},
        {at("home/missing"), true}, // not a folder
    };
    for (const auto &c : cases)
        EXPECT_EQ(!SiteRefusal(c.folder, boundaries()).isEmpty(), c.refused) << c.folder.toStdString();
    EXPECT_EQ(SiteRefusal(at("home"), boundaries()),
              QDir::toNativeSeparators(at("home")) +
                  QStringLiteral(" holds much more than one site's files and cannot be a site. Choose the folder "
                                 "that holds the site's pages."));
}
