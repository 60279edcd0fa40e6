// SPDX-License-Identifier: GPL-3.0-or-later
// The preview coming back: ten small documents maximised with their previews beside the text,
// Ctrl+Tab from one to the next, and the time from the key to the moment the preview of the window
// that came to the front is on the screen (a pixel of its page's own background colour, read back
// from the X server). Previews nobody sees give up their pages, so this one is loaded afresh; the
// baseline is the same switch with covered previews keeping their pages. Each figure is taken in a
// process of its own, on an X display (xcb).
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/frmNotePad.h"
#include "editor/preview/PreviewPane.h"
#include "editor/text/TextBox.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

namespace
{
constexpr int Documents = 10, WarmUp = 3, Switches = 20;
// What a person leaves between two switches: time enough for a covered preview to give up its page.
constexpr int Pause = 1500;

QColor colourOf(int document)
{
    return QColor::fromHsv(document * 360 / Documents, 160, 230);
}

// A small page, its background its own colour, its text at the top left.
QByteArray page(int document)
{
    QByteArray text = "<!DOCTYPE html>\n<html><head><title>Page " + QByteArray::number(document) +
                      "</title></head>\n<body style=\"background:" + colourOf(document).name().toLatin1() + "\">\n";
    for (int i = 0; i < 8; ++i)
        text += "<p>Paragraph " + QByteArray::number(i) + " of <b>page</b> " + QByteArray::number(document) + ".</p>\n";
    return text + "</body></html>\n";
}

// Whether the screen shows the colour near the bottom right of the view, below the page's text.
bool onScreen(QWebEngineView *view, const QColor &colour)
{
    const QPoint at = view->mapToGlobal(QPoint(view->width() * 9 / 10, view->height() * 9 / 10));
    const QColor seen = view->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    return qAbs(seen.red() - colour.red()) + qAbs(seen.green() - colour.green()) + qAbs(seen.blue() - colour.blue()) <
           12;
}

// The times of one switch, in ms from the key: the preview on the screen, and its page's load
// started and finished (none while the page was kept).
struct Switch {
    double painted = 0, started = 0, loaded = 0;
};

// One run of a child: each measured switch.
std::vector<Switch> child(bool keep, QTemporaryDir *home)
{
    PreviewPane::KeepCoveredPages(keep);
    BenchProgram bench("2");
    bench.mdi.resize(1000, 700);
    bench.mdi.show();
    for (int i = 0; i < Documents; ++i) {
        const QString path = home->filePath(QStringLiteral("page%1.html").arg(i));
        WriteBenchFile(path, page(i));
        OpenDocument(bench.program, path);
        if (!Loaded(bench.mdi.activeEditor()->browser))
            std::abort();
    }
    Settle(2000);
    const QList<frmNotePad *> documents = bench.mdi.editors();
    std::vector<Switch> switches;
    for (int i = 0; i < WarmUp + Switches; ++i) {
        frmNotePad *before = bench.mdi.activeEditor();
        Switch times;
        QElapsedTimer t;
        QObject watching;
        for (frmNotePad *doc : documents) {
            QObject::connect(doc->browser, &QWebEngineView::loadStarted, &watching, [&times, &t] {
                if (times.started == 0)
                    times.started = t.nsecsElapsed() / 1e6;
            });
            QObject::connect(doc->browser, &QWebEngineView::loadFinished, &watching, [&times, &t](bool ok) {
                if (ok)
                    times.loaded = t.nsecsElapsed() / 1e6;
            });
        }
        t.start();
        QTest::keyClick(before->Text1, Qt::Key_Tab, Qt::ControlModifier);
        frmNotePad *front = bench.mdi.activeEditor();
        if (front == before)
            std::abort(); // Ctrl+Tab switched nothing
        const QColor colour = colourOf(int(documents.indexOf(front)));
        while (!onScreen(front->browser, colour)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (t.elapsed() > 30000)
                std::abort();
        }
        times.painted = t.nsecsElapsed() / 1e6;
        if (i >= WarmUp)
            switches.push_back(times);
        Settle(Pause);
    }
    for (frmNotePad *doc : bench.mdi.editors())
        CloseEditor(doc);
    return switches;
}

// The switches of a child run with covered previews discarded or kept: medians of the times to
// the preview painted, to the load started and to the load finished, and the slowest painted.
struct Figures {
    double painted, started, loaded, slowest;
};

Figures measure(const char *self, const char *mode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromLocal8Bit(self), {QString::fromLatin1(mode)});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        std::abort();
    std::vector<double> painted, started, loaded;
    for (const QByteArray &line : p.readAllStandardOutput().trimmed().split('\n')) {
        const QList<QByteArray> figures = line.split(' ');
        if (figures.size() != 3)
            std::abort();
        painted.push_back(figures[0].toDouble());
        started.push_back(figures[1].toDouble());
        loaded.push_back(figures[2].toDouble());
    }
    return {Median(painted), Median(started), Median(loaded), *std::max_element(painted.begin(), painted.end())};
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 2) {
        QTemporaryDir *home = FreshHome();
        QApplication app(argc, argv);
        InitResources();
        for (const Switch &s : child(QByteArray(argv[1]) == "kept", home))
            std::printf("%.1f %.1f %.1f\n", s.painted, s.started, s.loaded);
        delete home;
        return 0;
    }
    const Figures discarded = measure(argv[0], "discarded");
    const Figures kept = measure(argv[0], "kept");
    // The goal is a small page on the screen within 250 ms of its window coming to the front.
    Report("Ctrl+Tab to preview painted (250 ms)", discarded.painted, kept.painted, 250.0 / kept.painted);
    Report("  the slowest of the switches", discarded.slowest, kept.slowest, 250.0 / kept.slowest);
    // Where the time goes: the page loaded afresh, from the key to its load starting and ending.
    Report("  of which to its load started", discarded.started, kept.painted, 250.0 / kept.painted);
    Report("  of which to its load finished", discarded.loaded, kept.painted, 250.0 / kept.painted);
    return 0;
}
