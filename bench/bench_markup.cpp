// SPDX-License-Identifier: GPL-3.0-or-later
// Colours, line numbers, pair marks and folding on a 10 MB page: opening it until the text box has
// painted, and a key press in the middle of it until the text box has painted again, each against
// the same work with "Colour the markup" and "Show line numbers" off, measured in turns.
#include "BenchSupport.h"
#include "editor/text/MarkupColouring.h"

#include "core/html/ElementMatch.h"
#include "core/html/MarkupScan.h"
#include "documents/DocumentCommands.h"
#include "editor/frmNotePad.h"
#include "editor/text/TextBox.h"

#include <QApplication>
#include <QKeyEvent>

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    BenchProgram bench("0");
    Program &program = bench.program;
    frmMDI &mdi = bench.mdi;
    mdi.resize(1000, 700);
    mdi.show();

    const QByteArray page = BigPage();
    const QString path = home->filePath(QStringLiteral("big.jsp"));
    WriteBenchFile(path, page);
    auto options = [&](bool on) {
        bench.store.StoreSetting(Key::Settings, Key::ColourMarkup, BoolText(on));
        bench.store.StoreSetting(Key::Settings, Key::LineNumbers, BoolText(on));
    };

    // Opening: from the command to the first paint of the text box.
    auto open = [&](bool on) {
        options(on);
        bool painted = false;
        QElapsedTimer t;
        t.start();
        OpenDocument(program, path);
        frmNotePad *w = mdi.activeEditor();
        if (!w || w->Text1->colouring().markupColouring() != on)
            std::abort();
        QObject::connect(w->Text1, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
        Until(painted);
        const double ms = t.nsecsElapsed() / 1e6;
        CloseEditor(w);
        return ms;
    };
    std::vector<double> plainOpens, colouredOpens;
    for (int i = 0; i < 7; ++i) {
        plainOpens.push_back(open(false));
        colouredOpens.push_back(open(true));
    }
    Report("open the 10 MB page, coloured and numbered", Median(colouredOpens), Median(plainOpens), 1.2);

    // A key press in the middle of the page, in a table cell, to the repaint it causes; the same
    // window with its colouring and numbers switched off and on between rounds.
    options(false);
    OpenDocument(program, path);
    frmNotePad *w = mdi.activeEditor();
    TextBox *box = w->Text1;
    bool painted = false;
    QObject::connect(box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
    const int middle = int(page.indexOf("in stock", page.size() / 2));
    box->setSelStart(middle);
    box->ensureCursorVisible();
    box->setFocus();
    auto press = [&] { return KeyToRepaint(box, painted); };
    std::vector<double> plainPresses, colouredPresses;
    for (int round = 0; round < 10; ++round) {
        for (const bool on : {false, true}) {
            box->colouring().setMarkupColouring(on);
            box->colouring().setLineNumbers(on);
            press(); // the first paint after the switch colours the screen afresh
            for (int i = 0; i < 10; ++i)
                (on ? colouredPresses : plainPresses).push_back(press());
        }
    }
    const double plainPress = Median(plainPresses);
    Report("key press to repaint, middle of the 10 MB page", Median(colouredPresses), plainPress, 1.2);

    // What follows once the caret rests, after the repaint: finding the element around it.
    const QByteArray text = box->bytes();
    const qsizetype caret = text.indexOf("in stock", text.size() / 2);
    const double pair = MedianMs(21, [&] {
        if (!MarkupScan::TagPairAt(text, caret, 256 << 10))
            std::abort();
    });
    Report("  then the tag pair found (baseline: the key press)", pair, plainPress, 1.0);
    // A bracket without a partner is the longest search: to the end of its reach.
    const qsizetype reach = 256 << 10;
    const QByteArray window = "(" + text.mid(caret, 2 * reach).replace('(', ' ').replace(')', ' ');
    const double bracket = MedianMs(21, [&] {
        if (MarkupScan::BracketPartner(window, {}, 0, 0))
            std::abort();
    });
    Report("  then an unpaired bracket sought (baseline: the key press)", bracket, plainPress, 1.0);
    // Once the caret rests near the end: its start tag among those before it, matched with a page's
    // elements (these, with the parser's implied ones).
    const qsizetype nearEnd = text.lastIndexOf("in stock");
    const QList<StartTag> all = MarkupScan::StartTags(text, text.size(), 0);
    QByteArray pageNames = "html head";
    for (const StartTag &t : all)
        pageNames += (t.name == "tr" && pageNames.endsWith("table") ? " tbody " : " ") + t.name;
    const double follow = MedianMs(5, [&] {
        const QList<StartTag> tags = MarkupScan::StartTags(text, nearEnd + 1, 64);
        const QList<qsizetype> matches =
            ElementMatch::Match(ElementMatch::NamesOf(tags), ElementMatch::SplitNames(pageNames));
        if (ElementMatch::PageElementOf(matches, ElementMatch::TagAtCaret(tags, nearEnd)) < 0)
            std::abort();
    });
    Report("  caret rested at the end: its element (baseline: key press)", follow, plainPress, 10.0);
    CloseEditor(w);
    delete home;
    return 0;
}
