// Times the largest table the Table dialog allows (999 by 999) from its OK button to the text in
// an editor window, against putting the same prepared text into a bare text box, and prints the
// figures and their ratio. Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./bench_table
#include "app/Program.h"
#include "app/SettingsStore.h"
#include "app/frmMDI.h"
#include "editor/TextBox.h"
#include "editor/frmNotePad.h"
#include "markup/TableMarkup.h"
#include "markup/frmTable.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
class SilentPrompter : public Prompter
{
public:
    Answer message(const QString &, Buttons, Icon) override { return Answer::No; }
    QString inputBox(const QString &, const QString &) override { return {}; }
    std::optional<QString> openFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest &) override { return std::nullopt; }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
    QApplication app(argc, argv);
    SettingsStore store(home.filePath("Tagsmith.ini"));
    SilentPrompter prompter;
    Program program(store, prompter);
    frmMDI mdi(program);
    mdi.show();

    constexpr int Runs = 5;
    std::vector<double> dialogTimes, bareTimes, buildTimes;
    qsizetype length = 0;
    for (int run = 0; run < Runs; ++run) {
        // From OK to the text in an editor window of the program.
        const int slot = program.documents.AllocateDocumentSlot();
        frmNotePad *editor = mdi.createEditorWindow(slot);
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
        const QString prepared = TableMarkup(values, store);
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
    std::printf("999 x 999 table, %lld characters, median of %d runs\n", (long long)length, Runs);
    std::printf("  Table dialog OK to editor text: %8.1f ms\n", dialog);
    std::printf("  prepared text into a bare box:   %8.1f ms\n", bare);
    std::printf("  building the text alone:         %8.1f ms\n", Median(buildTimes));
    std::printf("  ratio:                          %8.2f\n", dialog / bare);
    return 0;
}
