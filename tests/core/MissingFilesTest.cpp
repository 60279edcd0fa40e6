// SPDX-License-Identifier: GPL-3.0-or-later
// The local files a page names that are not there, each on its line, in a small site on disk:
// site/ holds css/site.css, sub/ holds the page, img.png and frame.html.
#include "core/check/MissingFiles.h"
#include "core/check/PageCheck.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

namespace
{
// One page and the problems it should give. The page is passed as bytes and not written to the
// site, so it cannot be found there as a file.
struct MissingCase {
    const char *name;
    QByteArray page;
    // Fields are line, column, severity, file and message, parted by tabs; the file is empty for
    // the page itself. Lines and columns count from 1 and point at the address: in '
    // src="nope.png"' the n is at column 7.
    QString expected; // ProblemsText of what is found, "" for nothing
};

// Every case gets a fixture of its own, so the site is built afresh and removed with the temporary
// folder afterwards.
class MissingFiles : public ::testing::TestWithParam<MissingCase>
{
protected:
    void SetUp() override
    {
        // These files stay empty, as only their being there matters. The name with a space is the
        // target of the address "a%20b.html".
        for (const char *file : {"site/index.html", "site/css/site.css", "site/sub/img.png", "site/sub/frame.html",
                                 "site/sub/a b.html", "site/other/x.js"}) {
            const QString path = home.filePath(QLatin1String(file));
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            // A fatal failure in SetUp keeps the test body from running on a half-built site.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // The parts links may name: an element's id, an <a>'s name; and a page whose server code may write more.
        for (const auto &[file, text] :
             {std::pair{"site/sub/part.html",
                        QByteArray("<h2 id=\"intro\">x</h2>\n<a name='old'></a><p id=caf\xc3\xa9>")},
              std::pair{"site/sub/ssi.shtml", QByteArray("<!--#include virtual=\"/parts.html\" -->\n")}}) {
            // The folder site/sub exists already from the loop above, so no path is made here. The
            // name in part.html is written in UTF-8 bytes, which the link's %C3%A9 must match once
            // decoded.
            QFile f(home.filePath(QLatin1String(file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        }
    }
    // Holds the folder "site" and is not the site's root itself.
    QTemporaryDir home;
};

TEST_P(MissingFiles, AreFoundOnTheirLines)
{
    // The page is taken to lie in site/sub, so "../css/site.css" leads to site/css. The last
    // argument is the folder above the site, yet "/css/site.css" must be found too, so a root path
    // is not simply joined to that folder.
    const QList<PageProblem> found =
        FindMissingFiles(GetParam().page, home.filePath(QStringLiteral("site/sub")), {home.path()});
    EXPECT_EQ(ProblemsText(found).toStdString(), GetParam().expected.toStdString());
}

// In BaseFolder the base moves relative addresses to site/other: x.js is there, while img.png lies
// only in site/sub and is reported. Its column is 62, after 23 characters of base, 28 of script
// and 10 of '<img src="'. An empty fragment and "top" in either letter case need no id. With a
// base, "#x" no longer names this page and is left alone, as are fragments of a page with server
// directives.
INSTANTIATE_TEST_SUITE_P(
    Pages, MissingFiles,
    ::testing::Values(
        MissingCase{"MissingImage", "<p>\r\n<img alt=\"\"\r\n src=\"nope.png\">",
                    "3\t7\tE\t\timage not found: nope.png\n"},
        MissingCase{"MissingStyleSheet", "<link rel=\"stylesheet\" href=\"css/x.css\">",
                    "1\t30\tE\t\tstyle sheet not found: css/x.css\n"},
        MissingCase{"LinkToMissingPage", "<p>a</p>\n<a href='gone.html#top'>x</a>",
                    "2\t10\tE\t\tlinked page not found: gone.html#top\n"},
        MissingCase{"MissingScriptAndFrame", "<script src=\"a.js\"></script><iframe src=f.html></iframe>",
                    "1\t14\tE\t\tscript not found: a.js\n1\t41\tE\t\tframe not found: f.html\n"},
        MissingCase{"RootPathFromTheSiteRoot", "<link rel=stylesheet href=\"/css/site.css\"><img src=\"/nope.png\">",
                    "1\t53\tE\t\timage not found: /nope.png\n"},
        MissingCase{"BaseFolder", "<base href=\"../other/\"><script src=\"x.js\"></script><img src=\"img.png\">",
                    "1\t62\tE\t\timage not found: img.png\n"},
        MissingCase{"PresentFilesEscapesAndQueries",
                    "<img src=\"img.png?v=2\"><a href=\"a%20b.html\">x</a><iframe src=\"frame.html\"></iframe>"
                    "<a href=\"./\">here</a><link rel=\"stylesheet\" href=\"../css/site.css\">",
                    ""},
        MissingCase{"WebAndOtherAddressesAreNotChecked",
                    "<img src=\"http://example.com/a.png\"><script src=\"https://x/y.js\"></script>"
                    "<a href=\"mailto:a@b\">m</a><a href=\"#top\">t</a><a href=\"//cdn/x\">c</a>"
                    "<a href=\"javascript:void(0)\">j</a><img src=\"\"><img src=\"data:image/png;base64,AAAA\">",
                    ""},
        MissingCase{"WebBaseLeavesRelativeAddresses", "<base href=\"https://example.com/\"><img src=\"nope.png\">", ""},
        MissingCase{"StaleFragmentOfAnotherPage", "<p>a</p>\n<a href=\"part.html#gone\">x</a>",
                    "2\t10\tE\t\tlinked id not found: part.html#gone\n"},
        MissingCase{"StaleFragmentOfThisPage", "<p id=\"a\">x</p>\r\n<a href=\"#b\">b</a> <a href=\"#a\">a</a>",
                    "2\t10\tE\t\tlinked id not found: #b\n"},
        MissingCase{
            "FragmentsThatAreThere",
            "<a href=\"part.html#intro\">1</a><a href=\"part.html#old\">2</a><a href=\"part.html#caf%C3%A9\">3</a>"
            "<a href=\"part.html#\">4</a><a href=\"part.html#top\">5</a><a href=\"#Top\">6</a>",
            ""},
        MissingCase{"FragmentsNotJudged",
                    "<a href=\"ssi.shtml#written\">server</a><a href=\"img.png#x\">image</a>"
                    "<a href=\"https://example.com/#x\">web</a>",
                    ""},
        MissingCase{"FragmentOfThisPageWithABase", "<base href=\"../other/\"><a href=\"#x\">x</a>", ""},
        MissingCase{"ServerWrittenAddressesAndCommentsAreNotChecked",
                    "<img src=\"<%= pic %>\"><a href=\"${url}\">x</a><!-- <img src=\"old.png\"> -->"
                    "<link rel=\"icon\" href=\"favicon.ico\">",
                    ""}),
    [](const auto &info) { return CaseName(info.param.name); });

// The page leaves a <div> open and names an image, so one run has a problem of each kind to
// report, in line and column order.
TEST(PageCheck, FindsMarkupProblemsAndMissingFilesTogether)
{
    // Left empty, so that no.png cannot be found.
    QTemporaryDir folder;
    const QByteArray page = "<!DOCTYPE html>\n<html><head><title>t</title></head>\n<body>\n<div><img src=\"no.png\" "
                            "alt=\"\">\n</body></html>\n";
    EXPECT_EQ(RunPageCheck(page, {folder.path()}), "4\t1\tW\t\tmissing </div>\n4\t16\tE\t\timage not found: no.png\n");
    // Without a folder there is nowhere to look up a relative address, so only the markup problem
    // is left.
    EXPECT_EQ(RunPageCheck(page, {QString()}), "4\t1\tW\t\tmissing </div>\n");
}
} // namespace
