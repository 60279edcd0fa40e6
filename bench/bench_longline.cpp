// SPDX-License-Identifier: GPL-3.0-or-later
// A page of one 50 MB line (minified markup): from the open to the first paint of its text, the
// longest stall of the window meanwhile, and a key typed at its start, against a bare QScintilla
// text box with the same HTML lexer given the same text.
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/text/TextBox.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>

namespace
{
// Minified markup: elements and words that seldom repeat, as a generated page has them (text that
// repeats is measured once and taken from a cache, which a real page does not allow).
QByteArray OneLine()
{
    QByteArray text;
    text.reserve(50 * 1024 * 1024 + 64);
    quint32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    while (text.size() < 50 * 1024 * 1024) {
        text += "<p class=\"c" + QByteArray::number(next() % 100000) + "\">";
        for (int w = 0; w < 6; ++w)
            text += QByteArray::number(next(), 36) + ' ';
        text += "</p>";
    }
    return text;
}

struct Figures {
    double painted = 0;
    double stall = 0;
    double key = 0;
};

// Watches the event loop from the moment given until the flag is set: how long until then and
// the longest gap between two turns of the loop (what a user feels as a frozen window).
Figures Watch(const QElapsedTimer &since, const bool &painted)
{
    Figures f;
    f.stall = LongestStallWhile([&] {
        if (since.elapsed() > 120000)
            std::abort();
        return !painted;
    });
    f.painted = since.nsecsElapsed() / 1e6;
    return f;
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    const QByteArray text = OneLine();

    Figures bare;
    {
        QsciScintilla box;
        ColourAsPage(box);
        box.resize(1000, 700);
        box.show();
        bool painted = false;
        QObject::connect(&box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
        QElapsedTimer since;
        since.start();
        box.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
        bare = Watch(since, painted);
        box.setFocus();
        box.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 10);
        bare.key = KeyToRepaint(&box, painted);
    }

    BenchProgram bench("2");
    bench.mdi.resize(1000, 700);
    bench.mdi.show();
    const QString path = home->filePath(QStringLiteral("line.html"));
    WriteBenchFile(path, text);
    Figures ours;
    {
        QElapsedTimer since;
        since.start();
        OpenDocument(bench.program, path);
        frmNotePad *w = bench.mdi.activeEditor();
        if (!w)
            std::abort();
        bool painted = false;
        QObject::connect(w->Text1, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
        const double opened = since.nsecsElapsed() / 1e6;
        ours = Watch(since, painted);
        ours.stall = std::max(ours.stall, opened);
        w->Text1->setFocus();
        w->Text1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 10);
        ours.key = KeyToRepaint(w->Text1, painted);
        CloseEditor(w);
    }
    Inform("50 MB line: open to first paint", ours.painted, bare.painted);
    Inform("50 MB line: longest stall until then", ours.stall, bare.stall);
    Inform("50 MB line: key to repaint at its start", ours.key, bare.key);
    return 0;
}
