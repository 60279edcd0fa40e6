// SPDX-License-Identifier: GPL-3.0-or-later
// Check Site's results by file: a problem of an included file once, under that file, with the pages
// that include it; what an included file's check alone found left out, whenever it came.
#include "core/check/SiteCheckReport.h"

#include <gtest/gtest.h>

namespace
{
PageProblem problem(int line, const char *message, const char *file = "")
{
    PageProblem p;
    p.line = line;
    p.column = 1;
    p.severity = ProblemSeverity::Warning;
    p.message = QLatin1String(message);
    p.file = QLatin1String(file);
    return p;
}

// "line: message [pages]" for each entry of the file.
QStringList shown(const SiteCheckReport &report, const QString &file)
{
    QStringList rows;
    for (const SiteCheckEntry &e : report.entries(file))
        rows << ProblemText(e.problem) +
                    (e.pages.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(e.pages.join(',')));
    return rows;
}
} // namespace

TEST(SiteCheckReport, AnIncludedFilesProblemIsListedOnceWithItsPages)
{
    // The header's own check (an element it leaves for the pages to close) comes before and after
    // the pages that include it; it is left out either way.
    for (bool headerFirst : {true, false}) {
        SiteCheckReport report;
        auto header = [&] { report.add("/s/inc/header.shtml", {problem(1, "missing </div>")}, {}); };
        if (headerFirst)
            header();
        report.add("/s/a.shtml", {problem(2, "missing </span> before <p>", "/s/inc/header.shtml"), problem(9, "stray")},
                   {"/s/inc/header.shtml"});
        const QStringList changed = report.add(
            "/s/b.shtml", {problem(2, "missing </span> before <p>", "/s/inc/header.shtml")}, {"/s/inc/header.shtml"});
        EXPECT_EQ(changed, QStringList{"/s/inc/header.shtml"});
        report.add("/s/c.html", {}, {});
        if (!headerFirst)
            header();

        EXPECT_EQ(report.files(), QStringList({"/s/a.shtml", "/s/inc/header.shtml"})) << headerFirst;
        EXPECT_EQ(shown(report, "/s/inc/header.shtml"),
                  QStringList{"2: missing </span> before <p> [/s/a.shtml,/s/b.shtml]"});
        EXPECT_EQ(shown(report, "/s/a.shtml"), QStringList{"9: stray"});
        EXPECT_EQ(report.problemCount(), 2);
        EXPECT_EQ(report.pagesChecked(), 4);
    }
}

TEST(SiteCheckReport, AFilesEntriesInLineOrderOneForEachProblem)
{
    SiteCheckReport report;
    report.add("/s/a.shtml", {problem(5, "image not found: x.png", "/s/inc/h.html")}, {"/s/inc/h.html"});
    report.add("/s/sub/b.shtml", {problem(5, "image not found: y.png", "/s/inc/h.html"), problem(1, "own")},
               {"/s/inc/h.html"});
    report.add("/s/sub/b.shtml", {problem(3, "missing </b>", "/s/inc/h.html")}, {"/s/inc/h.html"});
    EXPECT_EQ(shown(report, "/s/inc/h.html"),
              QStringList({"3: missing </b> [/s/sub/b.shtml]", "5: image not found: x.png [/s/a.shtml]",
                           "5: image not found: y.png [/s/sub/b.shtml]"}));
    EXPECT_EQ(shown(report, "/s/sub/b.shtml"), QStringList{"1: own"});
}
