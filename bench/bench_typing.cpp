// SPDX-License-Identifier: GPL-3.0-or-later
// Typing on a small page with the preview, the page check and the writing help on: ten keys a
// second for 30 seconds, each from the key to the repaint that shows it, 99th percentile, against
// a bare QScintilla text box with the same HTML lexer taking the same keys on the same page, at the
// caret's same place and with the editor's text box's size. Each kind of key (letters, "<", ">",
// space, Enter, the rest) is shown apart as well, to tell which ones cost; TYPING_KEYS=1 in the
// environment shows every key of the typed line, with the time the key itself took.
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/text/TextBox.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include <cctype>

namespace
{
// Start tags (their end tags written after the caret), words, a line break; no end tag typed over
// (a key that changes nothing on screen has no repaint to wait for).
constexpr char Keys[] = "Some <b>text, typed at a steady pace. <br>\n";

struct Press {
    char key;
    double toPaint; // microseconds from the key press to the end of the repaint that shows it
    double handled; // and to the end of the key's own handling
};

// Types a key every 100 ms for the given time into the box.
std::vector<Press> TypeFor(QsciScintillaBase *box, int seconds)
{
    std::vector<Press> presses;
    QElapsedTimer t;
    bool painted = false;
    double paintedAt = 0;
    // The time is taken where the repaint ends, not when the event loop next comes round: what
    // the program does after the paint is not between the key and the text on screen.
    const QMetaObject::Connection paints = QObject::connect(box, &QsciScintillaBase::SCN_PAINTED, [&] {
        if (!painted)
            paintedAt = t.nsecsElapsed() / 1e3;
        painted = true;
    });
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; clock.elapsed() < seconds * 1000; ++i) {
        const char c = Keys[i % (sizeof Keys - 1)];
        const QString text = c == '\n' ? QStringLiteral("\r") : QString(QLatin1Char(c));
        const Qt::Key key = c == '\n' ? Qt::Key_Return : Qt::Key(QChar::fromLatin1(c).toUpper().unicode());
        painted = false;
        t.start();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(box, &down);
        QCoreApplication::sendEvent(box, &up);
        const double handled = t.nsecsElapsed() / 1e3;
        Until(painted);
        presses.push_back({c, paintedAt, handled});
        // The rest of the 100 ms goes to whatever the program does meanwhile.
        while (t.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    QObject::disconnect(paints);
    return presses;
}

// The times to the repaint of the keys that `kind` takes (all of them for none).
std::vector<double> Times(const std::vector<Press> &presses, const std::function<bool(char)> &kind = {},
                          double Press::*figure = &Press::toPaint)
{
    std::vector<double> times;
    for (const Press &p : presses)
        if (!kind || kind(p.key))
            times.push_back(p.*figure);
    return times;
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;

    BenchProgram bench("2");
    UseBuiltChecker(bench.program);
    bench.store.StoreSetting(Key::Settings, Key::CompleteTags, BoolText(true));
    bench.store.StoreSetting(Key::Settings, Key::CheckPage, BoolText(true));
    bench.mdi.resize(1000, 700);
    bench.mdi.show();
    const QByteArray page = "<!DOCTYPE html>\r\n<html>\r\n<body>\r\n<main>\r\n</main>\r\n</body>\r\n</html>\r\n";
    const int caret = int(page.indexOf("</main>"));
    const QString path = home->filePath(QStringLiteral("page.html"));
    WriteBenchFile(path, page);

    // Ours first: the window's layout changes as it is used (the Problems panel comes up with the
    // first problem the check finds while a tag is half typed), and the bare box gets the size the
    // editor's text box has by the end, after the editor window has gone.
    OpenDocument(bench.program, path);
    frmNotePad *w = bench.mdi.activeEditor();
    TextBox *box = w->Text1;
    box->setSelStart(caret);
    box->setFocus();
    const std::vector<Press> typed = TypeFor(box, seconds);
    const QSize size = box->size();
    CloseEditor(w);
    Settle(2000);

    std::vector<Press> bare;
    {
        QsciScintilla box;
        QsciLexerHTML lexer;
        box.setUtf8(true);
        box.setEolMode(QsciScintilla::EolWindows);
        box.setLexer(&lexer);
        box.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(page.size()), page.constData());
        box.SendScintilla(QsciScintillaBase::SCI_SETSEL, caret, caret);
        box.resize(size);
        box.show();
        box.setFocus();
        bare = TypeFor(&box, seconds);
    }

    std::printf("text box %d x %d, %zu keys each\n", size.width(), size.height(), typed.size());
    Report("typing, key to repaint, 99th percentile (16 ms)", Percentile(Times(typed), 0.99),
           Percentile(Times(bare), 0.99), 1.2, "us");
    Inform("typing, key to repaint, median", Median(Times(typed)), Median(Times(bare)), "us");
    const std::pair<const char *, std::function<bool(char)>> kinds[] = {
        {"  letters, 99th percentile", [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }},
        {"  \"<\", 99th percentile", [](char c) { return c == '<'; }},
        {"  \">\", 99th percentile", [](char c) { return c == '>'; }},
        {"  space, 99th percentile", [](char c) { return c == ' '; }},
        {"  Enter, 99th percentile", [](char c) { return c == '\n'; }},
        {"  the rest (\",\", \".\"), 99th percentile", [](char c) { return c == ',' || c == '.'; }},
    };
    for (const auto &[name, kind] : kinds)
        Inform(name, Percentile(Times(typed, kind), 0.99), Percentile(Times(bare, kind), 0.99), "us");
    if (std::getenv("TYPING_KEYS")) {
        // Each key of the line: its median to the repaint and its median handling, ours and bare.
        for (size_t k = 0; k + 1 < sizeof Keys; ++k) {
            std::vector<Press> ours, theirs;
            for (size_t i = k; i < typed.size(); i += sizeof Keys - 1)
                ours.push_back(typed[i]);
            for (size_t i = k; i < bare.size(); i += sizeof Keys - 1)
                theirs.push_back(bare[i]);
            std::printf("  key %2zu %s: %6.0f us (handled %5.0f), bare %6.0f us (handled %5.0f)\n", k,
                        Keys[k] == '\n' ? "Enter" : QByteArray(1, Keys[k]).constData(), Median(Times(ours)),
                        Median(Times(ours, {}, &Press::handled)), Median(Times(theirs)),
                        Median(Times(theirs, {}, &Press::handled)));
        }
    }
    delete home;
    return 0;
}
