// SPDX-License-Identifier: GPL-3.0-or-later
// A renamed image named by 1,000 pages of a site of 5,000 (100 MB): the time from the command to
// every link rewritten (the site read for its references, the question answered, the move and the
// 1,000 safe writes), against 1,000 safe writes of the same files with their own bytes, timed in
// the same run.
#include "BenchSupport.h"

#include "core/site/LinkRewrite.h"
#include "core/text/SiteSearch.h"
#include "documents/SiteCommands.h"
#include "documents/SiteMoves.h"
#include "platform/SafeWrite.h"

#include <QApplication>
#include <QDir>

namespace
{
// Answers Yes to each message it is shown, so the question a move asks before it rewrites links
// costs no waiting and the rewriting goes ahead.
class YesPrompter : public SilentPrompter
{
public:
    Answer message(const QString &, Buttons, Icon, const QString &) override { return Answer::Yes; }
};

// Members are built in the order they are declared: the base with its store first, then the
// prompter, the program that is given both, and the window that is given the program. Moving
// prompts below program would hand the program a prompter not yet constructed.
struct MoveProgram : BenchSettings {
    YesPrompter prompts;
    Program program{store, prompts};
    frmMDI mdi{program};
    MoveProgram() : BenchSettings("0") {}
};
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    const QString site = home->filePath(QStringLiteral("site"));
    QDir().mkpath(site + QStringLiteral("/img"));
    WriteBenchFile(site + QStringLiteral("/img/logo.png"), "png");
    QByteArray body;
    while (body.size() < 20000)
        body += "<p>A paragraph of the page, long enough to be a page's worth of text and markup.</p>\n";
    QStringList naming;
    for (int page = 0; page < 5000; ++page) {
        // Whole-number division puts 100 pages in a folder: pages 0 to 99 in section0, page 4999
        // in section49. Each folder is one level below the site, so ../img leads to the image
        // folder from all of them.
        const QString folder = site + QStringLiteral("/section%1").arg(page / 100);
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/page%1.html").arg(page);
        // Every fifth page names the image, 1,000 of the 5,000. It does so twice, once relative to
        // the page and once from the site's root, which is why two links a page are expected
        // further down.
        const bool names = page % 5 == 0;
        const QByteArray head = names ? "<img src=\"../img/logo.png\" alt=\"\">\n<a href=\"/img/logo.png\">logo</a>\n"
                                      : "<img src=\"../img/other.png\" alt=\"\">\n";
        WriteBenchFile(path, "<!DOCTYPE html>\n<html><body>\n" + head + body + "</body></html>\n");
        if (names)
            naming << path;
    }

    MoveProgram p;
    p.mdi.show();
    if (!OpenSite(p.program, site))
        std::abort();
    SiteMoves moves;
    std::vector<double> renames, writes;
    const QString names[2] = {site + QStringLiteral("/img/logo.png"), site + QStringLiteral("/img/brand.png")};
    // Runs 0 and 2 rename logo.png to brand.png, runs 1 and 3 rename it back. The number of runs
    // must stay even: the measurements after the loop take the pages to name logo.png again.
    for (int run = 0; run < 4; ++run) {
        QElapsedTimer t;
        t.start();
        if (!moves.move(p.program, site, names[run % 2], names[(run + 1) % 2]))
            std::abort();
        renames.push_back(t.nsecsElapsed() / 1e6);

        // The files are read before the clock restarts, so the comparison holds the writes alone.
        // These are the bytes the move has just left.
        QList<QByteArray> contents;
        for (const QString &path : naming) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                std::abort();
            contents << f.readAll();
        }
        t.restart();
        for (qsizetype i = 0; i < naming.size(); ++i)
            if (!WriteWholeFile(naming[i], contents[i]).isEmpty())
                std::abort();
        writes.push_back(t.nsecsElapsed() / 1e6);
    }
    Report("site move: image named by 1,000 of 5,000 pages", Median(renames), Median(writes), 1.5);

    // Where the time beyond the writes goes: the site read for its references, and the 1,000
    // pages' references rewritten in memory.
    const SiteMove move{names[0], names[1]};
    const double reading = MedianMs(3, [&] {
        SkippedFiles skipped;
        // Listing the site's files is inside the timed part too. Nothing is done with the answer
        // of MayNameMoved; only the cost of reading and testing counts.
        for (const QString &path : SiteFilesToSearch(site, FilterPatterns(DefaultSiteFilter()), skipped)) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly) && !MayNameMoved(f.readAll(), move))
                continue;
        }
    });
    QList<QByteArray> contents;
    for (const QString &path : naming) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            contents << f.readAll();
    }
    const double rewriting = MedianMs(3, [&] {
        // Only the count of links is used and nothing is written to disk, so all three rounds work
        // on the same references. A count other than two would mean the figure measures something
        // else, and the run stops.
        for (qsizetype i = 0; i < naming.size(); ++i)
            if (UpdateFileLinks(contents[i], naming[i], site, move).links != 2)
                std::abort();
    });
    Inform("site move: 5,000 pages read for references", reading, Median(writes));
    Inform("site move: 1,000 pages' links rewritten", rewriting, Median(writes));
    return 0;
}
