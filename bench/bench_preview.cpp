// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's round trip for a 64 KB page (preview file written, page loaded) against a bare
// browser view loading the same page.
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/TaggedTimer.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEngineView>

namespace
{
// Spins a nested event loop until the signal arrives or ms run out, then judges by the elapsed
// time which came first. Only an emission after the connection counts, so it has to be called
// straight after the step that leads to the signal.
bool waitFor(QObject *sender, const char *signal, int ms = 20000)
{
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, SLOT(quit()));
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    loop.exec();
    return t.elapsed() < ms;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    BenchProgram bench("2");
    Program &program = bench.program;
    frmMDI &mdi = bench.mdi;
    mdi.show();

    QByteArray page = "<html><head><title>Bench</title></head><body>\r\n";
    // Stops at the first paragraph that reaches 65,536 bytes, so the page ends up slightly over 64
    // KB.
    for (int i = 0; page.size() < 64 * 1024; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + " with <b>some</b> <i>markup</i> in it.</p>\r\n";
    page += "</body></html>";
    const QString path = home->filePath(QStringLiteral("page.html"));
    WriteBenchFile(path, page + "\r\n");

    // The bare view loads a copy of the page under a name it renders as a page.
    QWebEngineView bare;
    bare.resize(800, 400);
    bare.show();
    const QUrl bareUrl = QUrl::fromLocalFile(home->filePath(QStringLiteral("bare.html")));
    QFile::copy(path, home->filePath(QStringLiteral("bare.html")));
    bare.load(bareUrl);
    waitFor(&bare, SIGNAL(loadFinished(bool)));
    // The load just before is left unmeasured, so the web engine's start-up stays out of the
    // median.
    const double baseline = MedianMs(7, [&] {
        bare.load(bareUrl);
        waitFor(&bare, SIGNAL(loadFinished(bool)));
    });

    OpenDocument(program, path);
    frmNotePad *w = mdi.activeEditor();
    // The page's first load has to end here, or its signal could end the first timed wait below
    // too early.
    waitFor(w->browser, SIGNAL(loadFinished(bool)));
    const double preview = MedianMs(7, [&] {
        w->tmrUpdate->Tag = QStringLiteral("1");
        w->UpdatePreview();
        waitFor(w->browser, SIGNAL(loadFinished(bool)));
    });
    Report("preview round trip, 64 KB page", preview, baseline, 1.5);

    for (frmNotePad *doc : mdi.editors()) {
        doc->closeApproved();
        doc->close();
    }
    // No app.exec() runs in this program, so deletions left by deleteLater are delivered by hand,
    // before the folder is removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete home;
    return 0;
}
