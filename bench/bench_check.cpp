// SPDX-License-Identifier: GPL-3.0-or-later
// The page check on the 10.5 MB page (a table of 124,862 rows), with no preview so that the updates
// serve the check alone: key presses in the middle of it, ten a second, to the repaint, with the
// check on against off; and from an update that follows a change making a problem until the
// problem is listed, against the 2 s the check may take, with where that time goes (the markup
// check and the missing files, run here in the benchmark's own process).
#include "BenchSupport.h"

#include "core/check/MarkupCheck.h"
#include "core/check/MissingFiles.h"
#include "documents/DocumentCommands.h"
#include "editor/TaggedTimer.h"
#include "editor/frmNotePad.h"
#include "editor/problems/ProblemChecker.h"
#include "editor/problems/ProblemList.h"
#include "editor/text/TextBox.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    BenchProgram bench("0");
    Program &program = bench.program;
    UseBuiltChecker(program);
    frmMDI &mdi = bench.mdi;
    mdi.resize(1000, 700);
    mdi.show();

    const QByteArray page = PriceListPage();
    const QString path = home->filePath(QStringLiteral("table.html"));
    WriteBenchFile(path, page);
    std::printf("the page: %.1f MB, %d rows\n", page.size() / 1e6, PriceListRows);
    OpenDocument(program, path);
    frmNotePad *w = mdi.activeEditor();
    TextBox *box = w->Text1;
    auto checking = [&](bool on) {
        bench.store.StoreSetting(Key::Settings, Key::CheckPage, BoolText(on));
        w->restartPreview(false);
    };

    // Key presses in the middle of the page, ten a second; the check runs every two seconds.
    bool painted = false;
    QObject::connect(box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
    box->setSelStart(int(page.indexOf("white", page.size() / 2)));
    box->ensureCursorVisible();
    box->setFocus();
    auto typing = [&](int presses) { return TypeTenASecond(box, painted, presses); };
    std::vector<double> on, off;
    for (int round = 0; round < 3; ++round) {
        checking(true);
        Settle(1000);
        const auto checked = typing(60);
        on.insert(on.end(), checked.begin(), checked.end());
        checking(false);
        Settle(1000);
        const auto unchecked = typing(60);
        off.insert(off.end(), unchecked.begin(), unchecked.end());
    }
    Report("key press to repaint, 10.5 MB table, check on (median)", Median(on), Median(off), 1.1);
    Report("key press to repaint, 10.5 MB table, check on (95th pct)", Percentile(on, 0.95), Percentile(off, 0.95),
           1.1);

    // From the update after a stray end tag is typed to its problem in the list, and again after
    // it is taken back to the list without it.
    checking(true);
    Settle(500);
    QElapsedTimer clock;
    double updated = -1, listed = -1;
    QObject::connect(w->tmrUpdate, &QTimer::timeout, [&] { updated = clock.nsecsElapsed() / 1e6; });
    QObject::connect(w->problems, &ProblemList::changed, [&] { listed = clock.nsecsElapsed() / 1e6; });
    auto untilListed = [&](bool problem) {
        while (w->problems->problems().isEmpty() == problem) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            if (clock.elapsed() > 120000)
                std::abort();
        }
        return listed - updated;
    };
    // The check of the page as it was opened is done first.
    clock.start();
    Settle(200);
    while (w->problems->checker()->busy())
        Settle(50);
    std::vector<double> shown;
    const int middle = int(page.indexOf("white", page.size() / 2));
    for (int i = 0; i < 3; ++i) {
        box->setSelStart(middle);
        clock.restart();
        updated = listed = -1;
        box->replaceSelection(QStringLiteral("</p>"));
        shown.push_back(untilListed(true));
        box->setSelStart(middle);
        box->setSelLength(4);
        clock.restart();
        updated = listed = -1;
        box->replaceSelection(QString());
        shown.push_back(untilListed(false));
    }
    Report("update to the problems listed, 10.5 MB table (2 s)", Median(shown), 2000, 1.0);

    // Where a check's time goes: each part once more, here.
    const QByteArray text = box->bytes();
    const double markup = MedianMs(3, [&] { CheckMarkup(text); });
    const double files = MedianMs(3, [&] { FindMissingFiles(text, home->path(), {QFileInfo(home->path()).path()}); });
    Report("  of which the markup check (Tidy)", markup, 2000, 1.0);
    Report("  of which the missing files", files, 2000, 1.0);
    CloseEditor(w);
    delete home;
    return 0;
}
