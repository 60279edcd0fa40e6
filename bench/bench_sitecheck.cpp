// SPDX-License-Identifier: GPL-3.0-or-later
// Check Site on a site of 5,000 small pages (a fifth of them server pages that include a shared
// menu, some with a broken link, an image that is gone or a link to an id no longer there): pages
// checked a second by the Tools menu's Check Site, from the command to the last result listed,
// against one "tagsmith --check-page" process a page (what the Problems panel starts for one page)
// over an even sample of the same pages, both at the helpers' lower priority. Then the longest the
// main window's event loop was held during a check, against the same time with no check; and the
// time from a key typed in a 10.5 MB page to its repaint with Check Site running, against none.
#include "BenchSupport.h"

#include "app/SiteCheckPanel.h"
#include "core/check/PageCheck.h"
#include "documents/DocumentCommands.h"
#include "documents/SiteCommands.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>

#include <unistd.h>

namespace
{
constexpr int Pages = 5000;
constexpr int Sample = 200; // pages checked one process each

QByteArray SmallPage(int i, bool server)
{
    QByteArray page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Page " +
                      QByteArray::number(i) +
                      "</title>\n<link rel=\"stylesheet\" href=\"/css/site.css\">\n</head>\n"
                      "<body>\n";
    page += server ? "<!--#include virtual=\"/inc/menu.html\" -->\n</ul>\n"
                   : "<ul class=\"menu\"><li><a href=\"/index.html\">Home</a></li></ul>\n";
    page += "<h1 id=\"top-" + QByteArray::number(i) + "\">Loaf " + QByteArray::number(i) + "</h1>\n";
    for (int p = 0; p < 6; ++p)
        page += "<p>Fresh bread baked every morning, <a href=\"page" + QByteArray::number((i + p) % 20 * 5 + 1) +
                ".html\">the next loaf</a> and <em>more</em>.</p>\n";
    page += "<img src=\"/img/loaf.png\" alt=\"loaf\">\n";
    if (i % 50 == 0)
        page += "<img src=\"/img/gone.png\" alt=\"\">\n";
    if (i % 70 == 0)
        page += "<a href=\"page1.html#nothing\">x</a>\n";
    if (i % 90 == 0)
        page += "<div><span>unclosed</div>\n";
    return page + "</body>\n</html>\n";
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    BenchProgram bench("0");
    Program &program = bench.program;
    UseBuiltChecker(program);
    bench.mdi.resize(1000, 700);
    bench.mdi.show();

    const QString site = QFileInfo(home->filePath(QStringLiteral("site"))).absoluteFilePath();
    for (const char *folder : {"css", "img", "inc"})
        QDir().mkpath(site + QLatin1Char('/') + QLatin1String(folder));
    WriteBenchFile(site + QStringLiteral("/index.html"), SmallPage(0, false));
    WriteBenchFile(site + QStringLiteral("/css/site.css"), "body { margin: 0 }\n");
    WriteBenchFile(site + QStringLiteral("/img/loaf.png"), "");
    WriteBenchFile(site + QStringLiteral("/inc/menu.html"),
                   "<ul class=\"menu\">\n<li><a href=\"/index.html\">Home</a></li>\n");
    QStringList pages;
    qint64 bytes = 0;
    for (int i = 0; i < Pages; ++i) {
        const bool server = i % 5 == 0;
        const QString folder = site + QStringLiteral("/bakery%1").arg(i / 100);
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/page%1.%2").arg(i % 100).arg(server ? "shtml" : "html");
        const QByteArray page = SmallPage(i, server);
        WriteBenchFile(path, page);
        pages << path;
        bytes += page.size();
    }
    if (!OpenSite(program, site))
        std::abort();
    std::printf("the site: %d pages, %.1f MB\n", Pages, double(bytes) / 1e6);

    // One helper process a page, one after another, as the Problems panel's checker runs them.
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < Sample; ++n) {
        const QString path = pages[n * (Pages / Sample)];
        PageCheckSource source;
        source.documentFolder = QFileInfo(path).path();
        source.documentPath = path;
        source.kind = ServerPageKindOf(path, true, false);
        source.sites = program.openSites;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            std::abort();
        QProcess process;
        process.setChildProcessModifier([] { [[maybe_unused]] const int niceness = ::nice(10); });
        process.start(program.checkerProgram, PageCheckArguments(source));
        process.write(PageCheckInput(f.readAll(), source));
        process.closeWriteChannel();
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            std::abort();
    }
    const double perProcess = Sample / (clock.nsecsElapsed() / 1e9);

    // Check Site, from the command to its last result listed; twice, the faster counted.
    SiteCheckPanel *panel = bench.mdi.siteCheck();
    double checkSite = 0, stall = 0;
    for (int round = 0; round < 2; ++round) {
        bool done = false;
        const QMetaObject::Connection finished =
            QObject::connect(panel, &SiteCheckPanel::checkFinished, [&done] { done = true; });
        clock.restart();
        if (!panel->check(site))
            std::abort();
        const double held = LongestStallWhile([&] { return !done; });
        const double seconds = clock.nsecsElapsed() / 1e9;
        QObject::disconnect(finished);
        const int checked = panel->report().pagesChecked();
        if (checked < Pages || panel->progress()->value() != panel->progress()->maximum())
            std::abort();
        if (checked / seconds > checkSite) {
            checkSite = checked / seconds;
            stall = held;
        }
    }
    std::printf("%s\n", qPrintable(panel->status()->text()));
    const double idle = LongestStallWhile(
        [start = QDateTime::currentMSecsSinceEpoch()] { return QDateTime::currentMSecsSinceEpoch() - start < 2000; });
    std::printf("check site: %.0f pages a second; one --check-page process a page: %.1f pages a second\n", checkSite,
                perProcess);
    Report("check site: time a page against a process a page", 1e6 / checkSite, 1e6 / perProcess, 0.25, "us");
    Inform("check site: longest event-loop stall during it", stall, idle);

    // Typing in the 10.5 MB table page (its own check off), ten keys a second, with Check Site
    // running over and over, against the same with no check.
    const QString tablePath = home->filePath(QStringLiteral("table.html"));
    WriteBenchFile(tablePath, PriceListPage());
    bench.store.StoreSetting(Key::Settings, Key::CheckPage, BoolText(false));
    OpenDocument(program, tablePath);
    frmNotePad *w = bench.mdi.activeEditor();
    TextBox *box = w->Text1;
    bool painted = false;
    QObject::connect(box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
    box->setSelStart(int(box->byteLength() / 2));
    box->ensureCursorVisible();
    box->setFocus();
    bool again = false;
    QObject::connect(panel, &SiteCheckPanel::checkFinished, [&] {
        if (again)
            QTimer::singleShot(0, panel, [&] { panel->check(site); });
    });
    std::vector<double> during, without;
    for (int round = 0; round < 3; ++round) {
        again = true;
        panel->check(site);
        const auto checked = TypeTenASecond(box, painted, 40);
        during.insert(during.end(), checked.begin(), checked.end());
        again = false;
        panel->stop();
        Settle(300);
        const auto unchecked = TypeTenASecond(box, painted, 40);
        without.insert(without.end(), unchecked.begin(), unchecked.end());
    }
    Report("key to repaint, 10.5 MB page, check site running (median)", Median(during), Median(without), 1.1);
    Report("key to repaint, 10.5 MB page, check site running (95th pct)", Percentile(during, 0.95),
           Percentile(without, 0.95), 1.1);
    CloseEditor(w);
    delete home;
    return 0;
}
