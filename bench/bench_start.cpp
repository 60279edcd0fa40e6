// SPDX-License-Identifier: GPL-3.0-or-later
// Opening documents as a user sees it, in a process whose browser engine has started but shows
// nothing yet (as after the splash): a 5 KB page until its text is painted and takes keys, against a bare text box
// showing the same; the 10.5 MB page until the UI thread is idle; and key presses in that page while its preview is
// rebuilt, against the same with the preview off and with the recovery copies off.
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/RecoveryKeeper.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace
{
QByteArray Page(qsizetype size)
{
    QByteArray page = "<!DOCTYPE html>\n<html>\n<head>\n<title>Bench</title>\n</head>\n<body>\n";
    for (int i = 0; page.size() < size; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + " with <b>some</b> <i>markup</i> in it.</p>\n";
    return page + "</body>\n</html>\n";
}

// Milliseconds from the start of the clock to the end of the last stretch longer than 50 ms in
// which the UI thread handled nothing, watched for the given time.
double IdleAfter(const QElapsedTimer &clock, int watchMs)
{
    double idleFrom = clock.nsecsElapsed() / 1e6;
    double last = idleFrom;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        if (now - last > 50)
            idleFrom = now;
        last = now;
    });
    tick.start();
    while (clock.elapsed() < watchMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return idleFrom;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    BenchProgram bench("1");
    Program &program = bench.program;
    frmMDI &mdi = bench.mdi;
    mdi.resize(1000, 700);
    mdi.show();

    const QByteArray small = Page(5 * 1024);
    const QString smallPath = home->filePath(QStringLiteral("small.html"));
    WriteBenchFile(smallPath, small);
    const QByteArray big = Page(10 * 1024 * 1024 + 512 * 1024);
    const QString bigPath = home->filePath(QStringLiteral("big.html"));
    WriteBenchFile(bigPath, big);

    // A bare text box showing the same bytes, until it painted.
    auto bareText = [](const QByteArray &bytes) {
        QElapsedTimer t;
        t.start();
        TextBox box;
        box.resize(900, 300);
        bool painted = false;
        QObject::connect(&box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
        box.setAllBytes(bytes);
        box.show();
        box.setFocus();
        Until(painted);
        return t.nsecsElapsed() / 1e6;
    };
    // The program opening a file, until its text box painted and has the focus.
    auto openUntilPainted = [&](const QString &path, QElapsedTimer &t) {
        bool painted = false;
        t.start();
        OpenDocument(program, path);
        frmNotePad *w = mdi.activeEditor();
        if (!w)
            std::abort();
        const auto watch = QObject::connect(w->Text1, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
        Until(painted);
        QObject::disconnect(watch);
        if (mdi.focusWidget() != w->Text1)
            std::abort();
        return w;
    };

    InstallPreviewHandlers(); // as the program does while its splash shows
    const double bareSmall = bareText(small);
    const double bareBig = bareText(big);

    // The first document of the process: no page has been shown yet.
    QElapsedTimer clock;
    frmNotePad *first = openUntilPainted(smallPath, clock);
    const double firstOpen = clock.nsecsElapsed() / 1e6;
    Report("open a 5 KB page, first of the process (target 250 ms)", firstOpen, bareSmall, 250 / bareSmall);
    IdleAfter(clock, 3000); // its preview comes
    CloseEditor(first);
    std::vector<double> opens;
    for (int i = 0; i < 7; ++i) {
        frmNotePad *w = openUntilPainted(smallPath, clock);
        opens.push_back(clock.nsecsElapsed() / 1e6);
        IdleAfter(clock, 1500);
        CloseEditor(w);
    }
    Report("open a 5 KB page, engine running (target 250 ms)", Median(opens), bareSmall, 250 / bareSmall);

    // The 10.5 MB page, until the UI thread handled everything the opening and the first preview
    // brought (nothing longer than 50 ms without an event handled after that).
    frmNotePad *w = openUntilPainted(bigPath, clock);
    const double bigPainted = clock.nsecsElapsed() / 1e6;
    const double bigIdle = IdleAfter(clock, 6000);
    Report("open the 10.5 MB page until painted", bigPainted, bareBig, 500 / bareBig);
    Report("open the 10.5 MB page until the UI thread idle (target 500 ms)", bigIdle, bareBig, 500 / bareBig);

    // Key presses in the middle of it, ten a second, as the preview is rebuilt every two seconds.
    TextBox *box = w->Text1;
    bool painted = false;
    QObject::connect(box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
    box->setSelStart(int(big.size() / 2));
    box->ensureCursorVisible();
    box->setFocus();
    auto typing = [&](int presses) { return TypeTenASecond(box, painted, presses); };
    auto previewOn = [&](bool on) {
        bench.store.StoreSetting(Key::Settings, Key::SplitScreen, QLatin1String(on ? "1" : "0"));
        w->restartPreview(on);
    };
    RecoveryKeeper *keeper = program.recovery;
    std::vector<double> withPreview, withoutPreview, withoutRecovery;
    for (int round = 0; round < 3; ++round) {
        previewOn(true);
        const auto on = typing(60);
        withPreview.insert(withPreview.end(), on.begin(), on.end());
        previewOn(false);
        const auto off = typing(60);
        withoutPreview.insert(withoutPreview.end(), off.begin(), off.end());
        program.recovery = nullptr;
        const auto bare = typing(60);
        withoutRecovery.insert(withoutRecovery.end(), bare.begin(), bare.end());
        program.recovery = keeper;
    }
    Report("key press to repaint, 10.5 MB page, preview rebuilt (median)", Median(withPreview), Median(withoutPreview),
           1.5);
    Report("key press to repaint, 10.5 MB page, preview rebuilt (95th pct)", Percentile(withPreview, 0.95),
           Percentile(withoutPreview, 0.95), 1.5);
    Report("key press to repaint, 10.5 MB page, recovery on (95th pct)", Percentile(withoutPreview, 0.95),
           Percentile(withoutRecovery, 0.95), 1.2);
    CloseEditor(w);
    delete home;
    return 0;
}
