// SPDX-License-Identifier: GPL-3.0-or-later
// A site of 50,000 files in 5,000 folders opened in the Site panel: the time from the command to
// the panel shown with the main window's event loop free again, and the longest the loop was held
// in the first second, against an empty QTreeView shown on the same folder through the same kind
// of model; and the program's own memory (proportional set size) with the panel open against the
// same program before the site was opened.
#include "BenchSupport.h"

#include "app/SitePanel.h"
#include "documents/DocumentCommands.h"
#include "documents/SiteCommands.h"
#include "editor/text/MarkupCompletion.h"
#include "editor/text/TextBox.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QTreeView>

namespace
{
long OwnPss()
{
    long total = 0;
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (rollup.open(QIODevice::ReadOnly))
        for (const QByteArray &line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                total += line.mid(4).trimmed().split(' ').first().toLong();
    return total;
}

// Runs the event loop for ms: the longest gap between its ticks.
double LongestStall(int ms)
{
    QElapsedTimer clock;
    clock.start();
    return LongestStallWhile([&] { return clock.elapsed() < ms; });
}

// Time from start() to the loop running again after the view is shown.
template <typename Open> double OpenToFree(Open open)
{
    QElapsedTimer t;
    t.start();
    open();
    bool free = false;
    QTimer::singleShot(0, [&] { free = true; });
    Until(free);
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    const QString site = home->filePath(QStringLiteral("site"));
    for (int folder = 0; folder < 5000; ++folder) {
        const QString path = site + QStringLiteral("/section%1/part%2").arg(folder / 100).arg(folder % 100);
        QDir().mkpath(path);
        for (int file = 0; file < 10; ++file)
            WriteBenchFile(path + QStringLiteral("/page%1.html").arg(file), "<p>x</p>");
    }

    double bareOpen = 0, bareStall = 0;
    {
        QFileSystemModel model;
        QTreeView view;
        view.setModel(&model);
        bareOpen = OpenToFree([&] {
            model.setRootPath(site);
            view.setRootIndex(model.index(site));
            view.show();
        });
        bareStall = LongestStall(1000);
    }

    BenchProgram p("0");
    p.mdi.show();
    LongestStall(300);
    const long before = OwnPss();
    const double open = OpenToFree([&] { OpenSite(p.program, site); });
    const double stall = LongestStall(1000);
    if (!p.mdi.sitePanel()->isVisible())
        std::abort();
    const long after = OwnPss();
    // Completion of "/" in a page of that site: from the key to the list of the root's files
    // shown, against the same key where no list comes (in the page's text).
    const QString page = site + QStringLiteral("/index.html");
    WriteBenchFile(page, "<!DOCTYPE html>\r\n<p>text</p>\r\n");
    OpenDocument(p.program, page);
    frmNotePad *w = p.mdi.activeEditor();
    TextBox *box = w->Text1;
    box->setFocus();
    bool painted = false;
    QObject::connect(box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
    bool listed = false;
    QObject::connect(&box->completion(), &MarkupCompletion::filesShown, [&listed] { listed = true; });
    auto key = [box](Qt::Key k, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier, text);
        QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(box, &down);
        QCoreApplication::sendEvent(box, &up);
    };
    std::vector<double> lists, plain;
    for (int round = 0; round < 5; ++round) {
        box->setSelStart(int(box->allText().indexOf(QLatin1String("text"))));
        painted = false;
        QElapsedTimer t;
        t.start();
        key(Qt::Key_Slash, QStringLiteral("/"));
        Until(painted);
        plain.push_back(t.nsecsElapsed() / 1e6);
        key(Qt::Key_Backspace, QString());
        box->setSelStart(0);
        for (const QChar c : QStringLiteral("<a href=\""))
            key(c == QLatin1Char('"') ? Qt::Key_QuoteDbl : Qt::Key(c.toUpper().unicode()), QString(c));
        key(Qt::Key_Escape, QString());
        listed = false;
        t.restart();
        key(Qt::Key_Slash, QStringLiteral("/"));
        Until(listed);
        lists.push_back(t.nsecsElapsed() / 1e6);
        key(Qt::Key_Escape, QString());
        box->selectAll();
        box->replaceSelection(QStringLiteral("<!DOCTYPE html>\r\n<p>text</p>\r\n"));
    }
    Report("completion of \"/\" on that site, over a plain key (30 ms)", Median(lists), Median(plain),
           (Median(plain) + 30) / Median(plain));
    CloseEditor(w);
    Report("site panel: 50,000 files shown, loop free", open, bareOpen, 1.0);
    Inform("site panel: longest stall in the first second", stall, bareStall);
    Report("site panel: memory with the panel open", double(after) / 1024, double(before) / 1024, 1.05, "MB");
    return 0;
}
