// SPDX-License-Identifier: GPL-3.0-or-later
// Find in Site on a generated site of 5,000 pages (100 MB), warm cache: the time to all results and
// to the first one, against `grep -rn` over the same tree in the same run, and the longest the UI
// thread was held meanwhile.
#include "BenchSupport.h"

#include "search/SiteSearchRun.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    const QString site = home->filePath(QStringLiteral("site"));
    QByteArray body;
    while (body.size() < 20 * 1024)
        body += "<tr><td class=\"name\">Loaf of bread</td><td>2.40</td><td>in stock at the bakery</td></tr>\r\n";
    for (int page = 0; page < 5000; ++page) {
        const QString folder = site + QStringLiteral("/part%1").arg(page / 100);
        QDir().mkpath(folder);
        QByteArray text = "<!DOCTYPE html>\r\n<title>Page</title>\r\n" + body;
        if (page % 50 == 7)
            text += "<p>the needle is here</p>\r\n";
        WriteBenchFile(folder + QStringLiteral("/page%1.html").arg(page), text);
    }
    auto grep = [&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("grep"), {QStringLiteral("-rn"), QStringLiteral("needle"), site});
        p.waitForFinished(-1);
    };
    grep(); // the cache warmed
    const double grepMs = MedianMs(3, grep);

    SiteSearchQuery query;
    query.text = QStringLiteral("needle");
    query.patterns = FilterPatterns(DefaultSiteFilter());
    std::vector<double> all, first, stalls;
    for (int run = 0; run < 3; ++run) {
        SiteSearchRun search(site, query, {});
        QElapsedTimer t;
        double firstMs = -1;
        bool done = false;
        int files = 0;
        QObject::connect(&search, &SiteSearchRun::fileMatched, [&] {
            ++files;
            if (firstMs < 0)
                firstMs = t.nsecsElapsed() / 1e6;
        });
        QObject::connect(&search, &SiteSearchRun::finished, [&] { done = true; });
        t.start();
        search.start();
        const double longest = LongestStallWhile([&] { return !done; });
        all.push_back(t.nsecsElapsed() / 1e6);
        first.push_back(firstMs);
        stalls.push_back(longest);
        if (files != 100)
            std::abort();
    }
    Report("find in site: all results, 5,000 pages", Median(all), grepMs, 1.5);
    Inform("find in site: first result", Median(first), grepMs);
    Inform("find in site: longest UI stall", Median(stalls), 50);
    return 0;
}
