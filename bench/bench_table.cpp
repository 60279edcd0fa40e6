// SPDX-License-Identifier: GPL-3.0-or-later
// Times the largest table the Table dialog allows (999 by 999) from its OK button to the text in
// an editor window, against putting the same prepared text into a bare text box, and prints the
// figures and their ratio. Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./bench_table
#include "BenchSupport.h"

#include "core/generate/TableMarkup.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"
#include "insert/frmTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    FreshHome();
    QApplication app(argc, argv);
    InitResources();
    BenchProgram bench;
    Program &program = bench.program;
    frmMDI &mdi = bench.mdi;
    mdi.show();

    constexpr int Runs = 5;
    std::vector<double> dialogTimes, bareTimes, buildTimes;
    qsizetype length = 0;
    for (int run = 0; run < Runs; ++run) {
        // From OK to the text in an editor window of the program.
        const int slot = program.documents.AllocateDocumentSlot();
        frmNotePad *editor = mdi.createEditor(slot);
        editor->setTag(QString::number(slot));
        editor->setCaption(QStringLiteral("Untitled:%1").arg(slot));
        editor->showMaximized();
        mdi.activateEditor(editor);
        {
            frmTable dialog(program, &mdi);
            dialog.show();
            dialog.findChild<QLineEdit *>("txtRows")->setText("999");
            dialog.findChild<QLineEdit *>("txtColumns")->setText("999");
            QElapsedTimer timer;
            timer.start();
            dialog.findChild<QPushButton *>("cmdOK")->click();
            dialogTimes.push_back(timer.nsecsElapsed() / 1e6);
        }
        length = editor->Text1->textLength();

        // The same text, prepared beforehand, into a bare text box.
        TableValues values;
        values.rows = values.columns = 999;
        QElapsedTimer build;
        build.start();
        const QString prepared = TableMarkup(values, bench.store.tagCase());
        buildTimes.push_back(build.nsecsElapsed() / 1e6);
        TextBox bare;
        bare.resize(editor->Text1->size()); // the same view, so only the insertion differs
        bare.show();
        QElapsedTimer timer;
        timer.start();
        bare.replaceSelection(prepared);
        bareTimes.push_back(timer.nsecsElapsed() / 1e6);
        if (bare.textLength() != length)
            std::fprintf(stderr, "lengths differ: %d and %lld\n", bare.textLength(), (long long)length);

        editor->closeApproved();
        editor->close();
        QCoreApplication::processEvents();
    }
    const double dialog = Median(dialogTimes), bare = Median(bareTimes);
    Report("table 999 x 999, OK to the text in the editor", dialog, bare, 1.5);
    Report("  of which building the text", Median(buildTimes), bare, 1.5);
    return 0;
}
