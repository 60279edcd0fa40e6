// SPDX-License-Identifier: GPL-3.0-or-later
// Help while writing markup on a 10 MB page: a letter typed after "<" in the middle of the page,
// from the key to the repaint that shows the list of element names, against the same key with
// "Complete and close tags as I type" off, measured in turns.
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/MarkupCompletion.h"
#include "editor/TextBox.h"

#include <QApplication>

namespace
{
void Press(QWidget *box, Qt::Key key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &down);
    QCoreApplication::sendEvent(box, &up);
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    BenchProgram bench("0");
    bench.mdi.resize(1000, 700);
    bench.mdi.show();

    const QByteArray page = BigPage();
    const QString path = home->filePath(QStringLiteral("big.jsp"));
    WriteBenchFile(path, page);
    OpenDocument(bench.program, path);
    frmNotePad *w = bench.mdi.activeEditor();
    TextBox *box = w->Text1;
    bool painted = false;
    QObject::connect(box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
    box->setSelStart(int(page.indexOf("in stock", page.size() / 2)));
    box->ensureCursorVisible();
    box->setFocus();

    // "<" typed first (not timed), then "t" to the repaint; both taken back after.
    auto press = [&](bool on) {
        painted = false;
        Press(box, Qt::Key_Less, QStringLiteral("<"));
        Until(painted);
        painted = false;
        QElapsedTimer t;
        t.start();
        Press(box, Qt::Key_T, QStringLiteral("t"));
        const double handled = t.nsecsElapsed() / 1e6;
        Until(painted);
        const double ms = t.nsecsElapsed() / 1e6;
        const bool shown = box->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
        if (shown != on)
            std::abort(); // the list shows exactly when the option is on
        Press(box, Qt::Key_Escape, QString());
        Press(box, Qt::Key_Backspace, QString());
        Press(box, Qt::Key_Backspace, QString());
        return std::make_pair(ms, handled);
    };
    std::vector<double> offPresses, onPresses, offHandled, onHandled;
    for (int round = 0; round < 10; ++round) {
        for (const bool on : {false, true}) {
            bench.store.StoreSetting(Key::Settings, Key::CompleteTags, BoolText(on));
            box->completion().applyOptions(bench.store);
            for (int i = 0; i < 5; ++i) {
                const auto [ms, handled] = press(on);
                (on ? onPresses : offPresses).push_back(ms);
                (on ? onHandled : offHandled).push_back(handled);
            }
        }
    }
    Report("letter after \"<\" to the list shown, 10 MB page (target 30 ms)", Median(onPresses), Median(offPresses),
           30.0);
    Report("  of it, the key handled before the repaint", Median(onHandled), Median(offHandled), 30.0);
    // The context read alone: the text before the caret within its reach.
    const qsizetype middle = page.indexOf("in stock", page.size() / 2);
    const QByteArray before = page.mid(middle - MarkupContext::Reach, MarkupContext::Reach) + "<t";
    const double read = MedianMs(21, [&] {
        if (MarkupContext::OfferAt(before).kind != MarkupContext::Offer::Kind::Elements)
            std::abort();
    });
    Report("  of it, the context read", read, Median(offHandled), 30.0);
    if (box->bytes() != page.chopped(2))
        std::abort(); // every key was taken back
    CloseEditor(w);
    delete home;
    return 0;
}
