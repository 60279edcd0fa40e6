// SPDX-License-Identifier: GPL-3.0-or-later
// Memory of the whole program, browser engine processes included (proportional set size): one
// 5 KB page against a bare browser view showing the same page; ten such pages in split mode,
// maximised (only the one in front can be seen), against one; and the ten tiled, all seen,
// against ten bare views side by side. Each figure is taken in a process of its own, started
// afresh for each run.
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/frmNotePad.h"
#include "editor/preview/PreviewServer.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QProcess>
#include <QTimer>
#include <QWebEngineView>

namespace
{
// Proportional set size, in kB, of this process and (unless told otherwise) every process below it.
long pssTree(long pid, bool below = true)
{
    long total = 0;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly))
        for (const QByteArray &line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                total += line.mid(4).trimmed().split(' ').first().toLong();
    if (!below)
        return total;
    for (const QString &task :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray &child : children.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    total += pssTree(child.trimmed().toLong());
    }
    return total;
}

QByteArray Page()
{
    QByteArray page = "<!DOCTYPE html>\n<html><head><title>Bench</title></head><body>\n";
    for (int i = 0; page.size() < 5 * 1024; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + " with <b>some</b> <i>markup</i> in it.</p>\n";
    return page + "</body></html>\n";
}

// One run of a child: the memory in kB, of all its processes and of its own, once everything has
// loaded and settled.
std::pair<long, long> child(const QString &what, QTemporaryDir *home)
{
    const QString path = home->filePath(QStringLiteral("page.html"));
    WriteBenchFile(path, Page());
    if (what.startsWith(QLatin1String("bare"))) {
        // One view, or ten side by side in one window as tiled editor windows would be.
        InstallPreviewHandlers();
        const int count = what == QLatin1String("bare10") ? 10 : 1;
        QWidget window;
        auto *grid = new QGridLayout(&window);
        QList<QWebEngineView *> views;
        for (int i = 0; i < count; ++i) {
            views.append(new QWebEngineView(&window));
            grid->addWidget(views.last(), i / 4, i % 4);
        }
        window.resize(1000, 700);
        window.show();
        for (int i = 0; i < count; ++i) {
            const QString another = home->filePath(QStringLiteral("bare%1.html").arg(i));
            QFile::copy(path, another);
            views[i]->load(PageUrl(QUrl::fromLocalFile(another)));
            if (!Loaded(views[i]))
                std::abort();
        }
        Settle(2000);
        return {pssTree(::getpid()), pssTree(::getpid(), false)};
    }
    BenchProgram bench("2");
    bench.mdi.resize(1000, 700);
    bench.mdi.show();
    const int documents = what == QLatin1String("tiled") ? 10 : what.toInt();
    for (int i = 0; i < documents; ++i) {
        const QString another = home->filePath(QStringLiteral("page%1.html").arg(i));
        QFile::copy(path, another);
        OpenDocument(bench.program, another);
        if (!Loaded(bench.mdi.activeEditor()->browser))
            std::abort();
    }
    if (what == QLatin1String("tiled")) {
        // Every window seen: the previews that were covered come back.
        int loads = 0;
        QObject counting;
        for (frmNotePad *doc : bench.mdi.editors())
            QObject::connect(doc->browser, &QWebEngineView::loadFinished, &counting, [&loads] { ++loads; });
        bench.mdi.tile();
        QElapsedTimer waited;
        waited.start();
        while (loads < int(bench.mdi.editors().size()) - 1 && waited.elapsed() < 30000)
            Settle(50);
    }
    Settle(2000);
    const std::pair<long, long> kb{pssTree(::getpid()), pssTree(::getpid(), false)};
    for (frmNotePad *doc : bench.mdi.editors())
        CloseEditor(doc);
    return kb;
}

// The median of three runs of a child, in MB: all its processes, and its own process.
std::pair<double, double> measure(const char *self, const char *what)
{
    std::vector<double> runs, own;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QString::fromLocal8Bit(self), {QString::fromLatin1(what)});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            std::abort();
        const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
        runs.push_back(figures.value(0).toDouble() / 1024.0);
        own.push_back(figures.value(1).toDouble() / 1024.0);
    }
    return {Median(runs), Median(own)};
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 2) {
        QTemporaryDir *home = FreshHome();
        QApplication app(argc, argv);
        InitResources();
        const auto [all, own] = child(QString::fromLatin1(argv[1]), home);
        std::printf("%ld %ld\n", all, own);
        delete home;
        return 0;
    }
    const auto [bare, bareOwn] = measure(argv[0], "bare");
    const auto [one, oneOwn] = measure(argv[0], "1");
    const auto [ten, tenOwn] = measure(argv[0], "10");
    const auto [bareTen, bareTenOwn] = measure(argv[0], "bare10");
    const auto [tiled, tiledOwn] = measure(argv[0], "tiled");
    Report("memory (PSS), 1 document against a bare view", one, bare, 1.05, "MB");
    Report("memory (PSS), 10 maximised documents against 1", ten, one, 1.2, "MB");
    // Where it goes: the program's own process (text boxes, views and their drawing), and the
    // engine's processes (the renderer of the page in front, its helpers).
    Report("  of which the program's own process", tenOwn, oneOwn, 1.2, "MB");
    Report("  of which the engine's processes", ten - tenOwn, one - oneOwn, 1.2, "MB");
    Report("memory (PSS), 10 tiled documents against 10 bare views", tiled, bareTen, 1.05, "MB");
    Report("  of which the program's own process", tiledOwn, bareTenOwn, 1.05, "MB");
    return 0;
}
