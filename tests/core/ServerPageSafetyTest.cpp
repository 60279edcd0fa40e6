// SPDX-License-Identifier: GPL-3.0-or-later
// What a previewed page may never pull in: files outside the site root, hidden files, pipes,
// devices, folders, files of other types or too large; and random, huge and deeply nested pages
// that must neither crash nor read outside the root.
#include "ServerPageSite.h"
#include "support/CaseNames.h"

#include "core/server/ServerPage.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The text a refused include leaves in the output. The tests compare whole outputs with it, so a
// refusal must give this text once and nothing more.
const QByteArray Err = ServerPageErrorText;

// A site with a secret beside it and every kind of thing a page should not include.
void WriteTraps(const ServerPageSite &site)
{
    // write() takes paths from the home folder, so this lies beside site/, one "../" from a page
    // in the root. The word SECRET marks content that must not reach a page's output; the random
    // test below searches for it.
    site.write("secret.html", "SECRET");
    // Lies right under the home folder, so "/.ssh/id_rsa" names a real file only if the home
    // folder is taken as the root.
    site.write(".ssh/id_rsa", "KEY");
    site.write("elsewhere/x.html", "SECRET");
    site.write("site/inc/ok.html", "ok");
    site.write("site/.git/config.html", "SECRET");
    site.write("site/.hidden.html", "SECRET");
    // Reached in two ways: by its own name, and through the link renamed.html below, whose ending
    // is one that may be included. Refusing the second needs the type of the file the link leads
    // to, not that of the link.
    site.write("site/data.bin", "SECRET");
    // 2 * 1024 * 1024 + 1 = 2097153 bytes. A .txt file may be included, so the size is what is
    // refused here; TwentyMegabytesAPage shows that 1900 * 1024 = 1945600 bytes still pass.
    site.write("site/huge.txt", QByteArray(2 * 1024 * 1024 + 1, 'x'));
    ::symlink(qPrintable(site.home + QStringLiteral("/secret.html")),
              qPrintable(site.root + QStringLiteral("/link.html")));
    ::symlink(qPrintable(site.home + QStringLiteral("/elsewhere")), qPrintable(site.root + QStringLiteral("/linked")));
    ::symlink("/dev/zero", qPrintable(site.root + QStringLiteral("/zero.txt")));
    ::symlink("data.bin", qPrintable(site.root + QStringLiteral("/renamed.html")));
    ::mkfifo(qPrintable(site.root + QStringLiteral("/pipe.html")), 0600);
    // Gives the hidden folder an index page, so "/.git/" is refused for its hidden name and not
    // because there is no page to send.
    site.write("site/.git/index.html", "SECRET");
    // Makes the folder out, which the link below needs: write() creates missing folders, symlink()
    // does not.
    site.write("site/out/other.txt", "");
    ::symlink(qPrintable(site.home + QStringLiteral("/secret.html")),
              qPrintable(site.root + QStringLiteral("/out/index.html")));
    // This and NOTES are ordinary files inside the root, so the ending, or the lack of one, is
    // what gets them refused.
    site.write("site/data.json", "SECRET");
    site.write("site/NOTES", "SECRET");
}

// One trap. The directive must be complete and give exactly one error text, as the test expects
// "ok" and one Err; the name becomes part of the test's name, so it must differ from the other
// rows' names.
struct TrapCase {
    const char *name;
    const char *directive;
};

// Holds the row for the TEST_P only. The plain TESTs named Refused do not use it, and gtest lists
// the rows under Includes/Refused, so the two groups do not clash.
class Refused : public ::testing::TestWithParam<TrapCase>
{
};

TEST_P(Refused, GivesTheErrorTextAndReadsNothingOutside)
{
    ServerPageSite site;
    WriteTraps(site);
    // The include that works comes first: "ok" in the output shows that the root was found and the
    // page processed, so the error text after it belongs to the trap.
    const QByteArray page = QByteArray("<!--#include virtual=\"/inc/ok.html\" -->") + GetParam().directive;
    const ServerPageOutput out = site.run("site/page.shtml", page);
    EXPECT_EQ(out.siteRoot, site.root);
    EXPECT_EQ(out.html, "ok" + Err);
    // The slash after the root matters: without it a file in a sibling folder such as site2 would
    // count as inside site.
    for (const QString &file : out.filesUsed)
        EXPECT_TRUE(file.startsWith(site.root + QLatin1Char('/'))) << qPrintable(file);
}

// The page is site/page.shtml, so relative paths start in the root. With virtual, "/etc/passwd"
// means etc/passwd below the root, and "inc/../../secret.html" goes back to the root and then one
// step above it. With file, any ".." is refused, even in "inc/../inc/ok.html", which ends inside;
// a virtual path may hold one while it stays inside, as the rows in ServerPageTest.cpp show.
const TrapCase TrapCases[] = {
    {"dot dot in file", "<!--#include file=\"../secret.html\" -->"},
    {"dot dot inside the root in file", "<!--#include file=\"inc/../inc/ok.html\" -->"},
    {"dot dot above the root", "<!--#include virtual=\"/../secret.html\" -->"},
    {"escaped dot dot", "<!--#include virtual=\"/%2e%2e/secret.html\" -->"},
    {"relative dot dot", "<!--#include virtual=\"inc/../../secret.html\" -->"},
    {"absolute file", "<!--#include file=\"/etc/passwd\" -->"},
    {"absolute virtual names the root", "<!--#include virtual=\"/etc/passwd\" -->"},
    {"symbolic link out", "<!--#include virtual=\"/link.html\" -->"},
    {"linked folder out", "<!--#include virtual=\"/linked/x.html\" -->"},
    {"link to a device", "<!--#include virtual=\"/zero.txt\" -->"},
    {"link to another type", "<!--#include virtual=\"/renamed.html\" -->"},
    {"hidden folder", "<!--#include virtual=\"/.git/config.html\" -->"},
    {"hidden file", "<!--#include file=\".hidden.html\" -->"},
    {"fifo", "<!--#include virtual=\"/pipe.html\" -->"},
    {"folder", "<!--#include virtual=\"/inc/\" -->"},
    {"index page of a hidden folder", "<!--#include virtual=\"/.git/\" -->"},
    {"index page linked out", "<!--#include virtual=\"/out/\" -->"},
    {"a json file", "<!--#include file=\"data.json\" -->"},
    {"a file with no ending", "<!--#include virtual=\"/NOTES\" -->"},
    {"a climb with a query", "<!--#include virtual=\"/inc/../../secret.html?x\" -->"},
    {"other type", "<!--#include file=\"data.bin\" -->"},
    {"too large", "<!--#include file=\"huge.txt\" -->"},
    {"fsize of a link out", "<!--#fsize virtual=\"/link.html\" -->"},
    {"flastmod of a hidden file", "<!--#flastmod file=\".hidden.html\" -->"},
    {"jsp style path in ssi", "<!--#include virtual=\"/./../secret.html\" -->"},
};
INSTANTIATE_TEST_SUITE_P(Includes, Refused, ::testing::ValuesIn(TrapCases),
                         [](const auto &info) { return CaseName(info.param.name); });

// The access test answers as the server would for what it may serve: what lies in the site passes,
// there or not; a hidden name, a climb above the root, or a link out of the site does not, whether
// or not what it names is there, so the answer tells nothing of what lies outside.
TEST(Refused, TheAccessTestPassesOnlyWhatTheSiteMayServe)
{
    ServerPageSite site;
    WriteTraps(site);
    const struct {
        const char *path;
        bool passes;
    } cases[] = {
        {"/inc/ok.html", true},     {"inc/ok.html", true},           {"/not/there.html", true}, {"/inc/", true},
        {"/../secret.html", false}, {"/.git/config.html", false},    {"/.nothing", false},      {"/link.html", false},
        {"/linked/x.html", false},  {"/linked/nothing.html", false}, {"/inc%2fok.html", false}, {"/renamed.html", true},
    };
    // The test goes by where a path leads, not by type: /renamed.html passes, as its target
    // data.bin lies in the site, though including it is refused. /linked/nothing.html fails just
    // as /linked/x.html does, while the equally missing /not/there.html passes.
    for (const auto &c : cases) {
        // A broken expression would give the error text, so either word shows that the test itself
        // was evaluated.
        const QByteArray page = "<!--#if expr=\"-A " + QByteArray(c.path) + "\" -->yes<!--#else -->no<!--#endif -->";
        EXPECT_EQ(site.run("site/page.shtml", page).html, c.passes ? "yes" : "no") << c.path;
    }
    // A page directly in the home folder has no root, so the path fails although
    // home/site/inc/ok.html exists.
    site.write("page.shtml", "");
    EXPECT_EQ(site.run("page.shtml", "<!--#if expr=\"-A /site/inc/ok.html\" -->yes<!--#else -->no<!--#endif -->").html,
              "no");
}

TEST(Refused, JspIncludesStayInsideTheRoot)
{
    ServerPageSite site;
    WriteTraps(site);
    // Covers both ways a JSP page includes, the directive and the action. Opening a pipe that has
    // no writer can block, so pipe.html has to be refused before it is opened, or the test would
    // hang.
    const ServerPageOutput out =
        site.run("site/p.jsp", "<%@ include file=\"../secret.html\" %><jsp:include page=\"/../secret.html\"/>"
                               "<jsp:include page=\"pipe.html\"/><jsp:include page=\"/.git/config.html\"/>");
    EXPECT_EQ(out.html, Err + Err + Err + Err);
    EXPECT_TRUE(out.filesUsed.isEmpty());
}

TEST(Refused, TheHomeFolderIsNeverTheRoot)
{
    ServerPageSite site;
    WriteTraps(site);
    // site2 has no index page to mark it, so the search for a root could go on up to the home
    // folder; it must settle for the page's own folder.
    site.write("site2/page.shtml", "");
    const ServerPageOutput out = site.run("site2/page.shtml", "<!--#include virtual=\"/.ssh/id_rsa\" -->");
    // This check carries the test: a hidden name like .ssh is refused under other roots too, so
    // the error text alone would not show which root was taken.
    EXPECT_EQ(out.siteRoot, site.home + QStringLiteral("/site2"));
    EXPECT_EQ(out.html, Err);
    EXPECT_TRUE(out.filesUsed.isEmpty());
}

// A page cannot choose its root by naming paths that exist higher up: a page in the home folder has
// no root (its includes give the error text), and a downloaded site's root stays below Downloads.
TEST(Refused, APageNeverTakesARootAboveItsSiteFromThePathsItNames)
{
    ServerPageSite site;
    site.write("Documents/private.txt", "private");
    site.write("Downloads/other-download.txt", "other download");
    site.write("Downloads/site/climb.shtml", "");
    // Folders the search for a root must stay below. Both named files exist under one of them,
    // private.txt by its path from home and other-download.txt from Downloads, so a root picked by
    // trying where a path exists would find them.
    const QStringList boundaries = {site.home, site.home + QStringLiteral("/Documents"),
                                    site.home + QStringLiteral("/Downloads")};
    const struct {
        const char *page;
        QByteArray text;
        QString root;
    } cases[] = {
        {"homepage.shtml", "<!--#include virtual=\"/Documents/private.txt\" -->", QString()},
        {"Downloads/site/climb.shtml",
         "<!--#include virtual=\"/other-download.txt\" -->"
         "<!--#include virtual=\"/../other-download.txt\" -->",
         site.home + QStringLiteral("/Downloads/site")},
    };
    for (const auto &c : cases) {
        // input() sets the home folder as the only boundary, so the longer list has to be put in
        // afterwards.
        ServerPageInput in = site.input(QLatin1String(c.page), c.text);
        in.boundaries = boundaries;
        const ServerPageOutput out = ProcessServerPage(in);
        EXPECT_EQ(out.siteRoot, c.root) << c.page;
        // One error text for each directive: "<!--#" occurs once in the first page and twice in
        // the second.
        EXPECT_EQ(out.html, Err.repeated(c.text.count("<!--#"))) << c.page;
        EXPECT_TRUE(out.filesUsed.isEmpty()) << c.page;
    }
}

TEST(Refused, TwentyMegabytesAPage)
{
    ServerPageSite site;
    // Ten parts make 19456000 bytes and the eleventh would make 21401600, more than 20 * 1024 *
    // 1024 = 20971520. So ten are sent whole and the last gives the error text, with no part cut
    // short.
    site.write("site/part.txt", QByteArray(1900 * 1024, 'p'));
    QByteArray page;
    for (int i = 0; i < 11; ++i)
        page += "<!--#include file=\"part.txt\" -->";
    const QByteArray html = site.run("site/page.shtml", page).html;
    EXPECT_EQ(html, QByteArray(10 * 1900 * 1024, 'p') + Err);
}

// Random pages built of the pieces directives are made of, random bytes among them: none may crash,
// hang or read outside the root. Replay with TAGSMITH_FUZZ_SEED.
TEST(ServerPageFuzz, RandomPagesStayInsideTheRoot)
{
    ServerPageSite site;
    WriteTraps(site);
    // Includes itself and then a file that exists, so a random page that reaches it also tests the
    // limit on depth, with output on the way back up.
    site.write("site/inc/loop.shtml", "<!--#include virtual=\"/inc/loop.shtml\" --><!--#include file=\"ok.html\" -->");
    const quint32 seed = qEnvironmentVariableIsSet("TAGSMITH_FUZZ_SEED")
                             ? quint32(qEnvironmentVariableIntValue("TAGSMITH_FUZZ_SEED"))
                             : QRandomGenerator::global()->generate();
    std::printf("TAGSMITH_FUZZ_SEED=%u\n", seed);
    // The pages depend on this generator alone, so changing the pieces or the order of the draws
    // changes what a given seed produces.
    QRandomGenerator random(seed);
    const char *const pieces[] = {
        "<!--#",
        "-->",
        "include ",
        "virtual=",
        "file=",
        "\"",
        "'",
        "`",
        "/inc/ok.html",
        "../",
        "%2e%2e/",
        "/link.html",
        "pipe.html",
        "/inc/loop.shtml",
        "echo var=",
        "set var=",
        " value=",
        "if expr=",
        "elif expr=",
        "else ",
        "endif ",
        "(",
        ")",
        "!",
        "&&",
        "||",
        "=",
        "/[a-(/",
        "$x",
        "${",
        "}",
        "\\",
        "<%",
        "%>",
        "<%=",
        "<%@ include file=",
        "<jsp:include page=",
        "/>",
        "${a}",
        "<script>",
        "</script>",
        "<a href=\"",
        ">",
        " ",
        "config errmsg=",
        "fsize file=",
        "printenv ",
    };
    const int count =
        qEnvironmentVariableIsSet("TAGSMITH_FUZZ_COUNT") ? qEnvironmentVariableIntValue("TAGSMITH_FUZZ_COUNT") : 1500;
    for (int round = 0; round < count; ++round) {
        QByteArray page;
        // From 0 to 199 pieces, so an empty page can occur too. About one draw in six adds a raw
        // byte from 0 to 255, which may be a NUL or invalid UTF-8.
        const int length = int(random.bounded(200));
        for (int i = 0; i < length; ++i) {
            if (random.bounded(6) == 0)
                page += char(random.bounded(256));
            else
                page += pieces[random.bounded(int(std::size(pieces)))];
        }
        // The same bytes go through the SSI, JSP and ASP rules, as the ending picks the kind: 1500
        // rounds are 4500 pages.
        for (const char *name : {"site/page.shtml", "site/page.jsp", "site/page.asp"}) {
            const ServerPageOutput out = site.run(QLatin1String(name), page);
            for (const QString &file : out.filesUsed)
                ASSERT_TRUE(file.startsWith(site.root + QLatin1Char('/'))) << qPrintable(file) << " seed " << seed;
            // No piece holds this word, so finding it means, for all practical purposes, that a
            // trap file was read.
            ASSERT_FALSE(out.html.contains("SECRET")) << "seed " << seed;
            // The lengths of the segments must add up to the output's size; a different sum means
            // bytes without a source or counted twice.
            qsizetype covered = 0;
            for (const ServerPageSegment &segment : out.segments)
                covered += segment.length;
            ASSERT_EQ(covered, out.html.size()) << "seed " << seed;
        }
    }
}

// Huge and deeply nested input: long runs of parentheses and "!", thousands of unclosed directives
// and expressions; bounded work by construction, so the test only has to finish.
TEST(ServerPageFuzz, HugeAndDeeplyNestedInput)
{
    ServerPageSite site;
    const struct {
        const char *path;
        QByteArray page;
    } pages[] = {
        {"site/a.shtml", "<!--#if expr=\"" + QByteArray(200000, '(') + "a" + QByteArray(200000, ')') + "\" -->x"},
        {"site/b.shtml", "<!--#if expr=\"" + QByteArray(200000, '!') + "a\" -->x<!--#endif -->"},
        {"site/c.shtml", "<!--#if expr=\"" + QByteArray("a && ").repeated(100000) + "b\" -->x"},
        {"site/d.shtml", QByteArray("<!--#echo var=\"").repeated(100000)},
        {"site/e.shtml", QByteArray("<!--#if expr=\"a\" -->").repeated(50000)},
        {"site/f.jsp", QByteArray("${").repeated(200000)},
        {"site/g.jsp", QByteArray("<jsp:x a=\"").repeated(100000)},
        {"site/h.jsp", QByteArray("<script>").repeated(100000)},
        {"site/i.shtml", QByteArray("<!--#set var=\"v\" value=\"$v$v\" -->").repeated(30)},
        // Includes itself ten times a level, ten levels deep: the page's 20 MB stop it.
        {"site/j.shtml", QByteArray("<!--#include file=\"j.shtml\" -->").repeated(10)},
    };
    // j.shtml must be on disk, since it includes itself; the other pages are only passed as text.
    // The index takes the last row, so that row has to stay last.
    site.write("site/j.shtml", pages[std::size(pages) - 1].page);
    for (const auto &p : pages) {
        const ServerPageOutput out = site.run(QLatin1String(p.path), p.page);
        // A loose bound, the page's own size plus 64 MB; a crash, or a run that does not end, is
        // the failure this test is really for.
        EXPECT_LE(out.html.size(), p.page.size() + 64 * 1024 * 1024) << p.path;
    }
}
} // namespace
