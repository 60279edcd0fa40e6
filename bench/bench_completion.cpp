// SPDX-License-Identifier: GPL-3.0-or-later
// Help while writing markup on large pages (the 10 MB page of every kind of markup, and a page
// holding one table of 124,862 rows): a letter typed after "<" in the middle of the page, from the
// key to the repaint that shows the list of element names, against the same key with "Complete
// and close tags as I type" off; and a plain letter typed in the text, from the key to its repaint,
// against the same key on a page of a few lines (what the size of the page costs every key).
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/text/MarkupCompletion.h"
#include "editor/text/TextBox.h"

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

// One table of 124,862 rows, as a price list or a log turned into a page grows (10.5 MB).
QByteArray TablePage()
{
    QByteArray page = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Rows</title>\r\n</head>\r\n<body>\r\n<table>\r\n";
    for (int row = 1; row <= 124862; ++row)
        page += "<tr><td>row " + QByteArray::number(row) + "</td><td>text of row " + QByteArray::number(row) +
                ", written by hand as pages are</td></tr>\r\n";
    return page + "</table>\r\n</body>\r\n</html>\r\n";
}

struct Figures {
    double listOn = 0, listOff = 0;       // letter after "<" to the repaint, option on and off
    double handledOn = 0, handledOff = 0; // of it, the key handled before the repaint
    double letter = 0;                    // a plain letter in the text to its repaint
};

// Opens the page with the caret before `at` in its middle and types there; every key is taken back.
Figures Measure(BenchProgram &bench, QTemporaryDir *home, const QString &name, const QByteArray &page,
                const QByteArray &at, int rounds, double from = 0.5)
{
    const QString path = home->filePath(name);
    WriteBenchFile(path, page);
    OpenDocument(bench.program, path);
    frmNotePad *w = bench.mdi.activeEditor();
    TextBox *box = w->Text1;
    bool painted = false;
    QObject::connect(box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
    qsizetype caret = page.indexOf(at, qsizetype(page.size() * from));
    if (caret < 0)
        caret = page.indexOf(at);
    box->setSelStart(int(caret));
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
    std::vector<double> offPresses, onPresses, offHandled, onHandled, letters;
    for (int round = 0; round < rounds; ++round) {
        for (const bool on : {false, true}) {
            bench.store.StoreSetting(Key::Settings, Key::CompleteTags, BoolText(on));
            box->completion().applyOptions(bench.store);
            for (int i = 0; i < 5; ++i) {
                const auto [ms, handled] = press(on);
                (on ? onPresses : offPresses).push_back(ms);
                (on ? onHandled : offHandled).push_back(handled);
            }
        }
        for (int i = 0; i < 5; ++i) {
            letters.push_back(KeyToRepaint(box, painted));
            painted = false;
            Press(box, Qt::Key_Backspace, QString());
            Until(painted);
        }
    }
    if (box->bytes() != page.chopped(2) && box->bytes() != page)
        std::abort(); // every key was taken back
    CloseEditor(w);
    return {Median(onPresses), Median(offPresses), Median(onHandled), Median(offHandled), Median(letters)};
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

    // The same keys on a page of a few lines: what typing costs without a large page.
    const QByteArray small = "<!DOCTYPE html>\r\n<html>\r\n<body>\r\n<p>in stock</p>\r\n</body>\r\n</html>\r\n";
    const Figures few = Measure(bench, home, QStringLiteral("small.html"), small, "in stock", 4);
    const QByteArray big = BigPage();
    const Figures mixed = Measure(bench, home, QStringLiteral("big.jsp"), big, "in stock", 10);
    const QByteArray table = TablePage();
    const Figures rows = Measure(bench, home, QStringLiteral("rows.html"), table, "text of row", 10);
    // The same page with the caret near its start and near its end: what grows with the text
    // before the caret.
    const Figures top = Measure(bench, home, QStringLiteral("rows.html"), table, "text of row", 2, 0.02);
    const Figures bottom = Measure(bench, home, QStringLiteral("rows.html"), table, "text of row", 2, 0.98);

    // The goal is absolute (30 ms from the key), so the ratio's target is 30 ms over the baseline.
    Report("letter after \"<\" to the list shown, 10 MB page (target 30 ms)", mixed.listOn, mixed.listOff,
           30.0 / mixed.listOff);
    Report("  of it, the key handled before the repaint", mixed.handledOn, mixed.handledOff, 30.0 / mixed.handledOff);
    Report("  a plain letter to its repaint, against a small page", mixed.letter, few.letter, 2.0);
    std::printf("table page: %.1f MB, %d rows\n", table.size() / 1e6, 124862);
    Report("letter after \"<\" to the list shown, table page (target 30 ms)", rows.listOn, rows.listOff,
           30.0 / rows.listOff);
    Report("  of it, the key handled before the repaint", rows.handledOn, rows.handledOff, 30.0 / rows.handledOff);
    Report("  a plain letter to its repaint, against a small page", rows.letter, few.letter, 2.0);
    Report("  a plain letter near the end, against near the start", bottom.letter, top.letter, 2.0);
    Report("  the list on a small page", few.listOn, few.listOff, 30.0 / few.listOff);
    // The context read alone: the text before the caret within its reach.
    const qsizetype middle = big.indexOf("in stock", big.size() / 2);
    const QByteArray before = big.mid(middle - MarkupContext::Reach, MarkupContext::Reach) + "<t";
    const double read = MedianMs(21, [&] {
        if (MarkupContext::OfferAt(before).kind != MarkupContext::Offer::Kind::Elements)
            std::abort();
    });
    Report("  the context read alone", read, mixed.handledOff, 30.0 / mixed.handledOff);

    // The first ">" on the table page once it has been open a second (the balance of its end tags
    // read meanwhile in idle slices), against a plain letter there.
    {
        const QString path = home->filePath(QStringLiteral("first.html"));
        WriteBenchFile(path, table);
        bench.store.StoreSetting(Key::Settings, Key::CompleteTags, BoolText(true));
        OpenDocument(bench.program, path);
        frmNotePad *w = bench.mdi.activeEditor();
        TextBox *box = w->Text1;
        box->completion().applyOptions(bench.store);
        bool painted = false;
        QObject::connect(box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
        box->setSelStart(int(table.indexOf("text of row", table.size() / 2)));
        box->setFocus();
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        for (const char c : QByteArrayLiteral("<div"))
            Press(box, Qt::Key(QChar::fromLatin1(c).toUpper().unicode()), QString(QLatin1Char(c)));
        const double plain = KeyToRepaint(box, painted);
        Press(box, Qt::Key_Backspace, QString());
        painted = false;
        QElapsedTimer t;
        t.start();
        Press(box, Qt::Key_Greater, QStringLiteral(">"));
        Until(painted);
        const double first = t.nsecsElapsed() / 1e6;
        if (!box->bytes().contains("<div></div>"))
            std::abort(); // the end tag was written
        Report("first \">\" on the table page, over a plain key (target 30 ms)", first, plain, (plain + 30) / plain);
        CloseEditor(w);
    }
    delete home;
    return 0;
}
