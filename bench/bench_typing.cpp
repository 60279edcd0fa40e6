// SPDX-License-Identifier: GPL-3.0-or-later
// Typing on a small page with the preview, the page check and the writing help on: ten keys a
// second for 30 seconds, each from the key to the repaint that shows it, 99th percentile, against
// a bare QScintilla text box with the same HTML lexer taking the same keys.
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/text/TextBox.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>

namespace
{
// Types a key every 100 ms for the given time; the key-to-repaint times.
std::vector<double> TypeFor(QWidget *box, bool &painted, int seconds)
{
    std::vector<double> times;
    // Start tags (their end tags written after the caret), words, a line break; no end tag typed
    // over (a key that changes nothing on screen has no repaint to wait for).
    const char *keys = "Some <b>text, typed at a steady pace. <br>\n";
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; clock.elapsed() < seconds * 1000; ++i) {
        const char c = keys[i % qstrlen(keys)];
        const QString text = c == '\n' ? QStringLiteral("\r") : QString(QLatin1Char(c));
        const Qt::Key key = c == '\n' ? Qt::Key_Return : Qt::Key(QChar::fromLatin1(c).toUpper().unicode());
        painted = false;
        QElapsedTimer t;
        t.start();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(box, &down);
        QCoreApplication::sendEvent(box, &up);
        Until(painted);
        times.push_back(t.nsecsElapsed() / 1e6);
        // The rest of the 100 ms goes to whatever the program does meanwhile.
        while (t.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return times;
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;

    std::vector<double> bare;
    {
        QsciScintilla box;
        QsciLexerHTML lexer;
        box.setLexer(&lexer);
        box.resize(900, 600);
        box.show();
        bool painted = false;
        QObject::connect(&box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
        box.setFocus();
        bare = TypeFor(&box, painted, seconds);
    }

    BenchProgram bench("2");
    bench.store.StoreSetting(Key::Settings, Key::CompleteTags, BoolText(true));
    bench.store.StoreSetting(Key::Settings, Key::CheckPage, BoolText(true));
    bench.mdi.resize(1000, 700);
    bench.mdi.show();
    const QString path = home->filePath(QStringLiteral("page.html"));
    WriteBenchFile(path, "<!DOCTYPE html>\r\n<html>\r\n<body>\r\n<main>\r\n</main>\r\n</body>\r\n</html>\r\n");
    OpenDocument(bench.program, path);
    frmNotePad *w = bench.mdi.activeEditor();
    TextBox *box = w->Text1;
    bool painted = false;
    QObject::connect(box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
    box->setSelStart(int(box->allText().indexOf(QLatin1String("</main>"))));
    box->setFocus();
    const std::vector<double> typed = TypeFor(box, painted, seconds);
    Report("typing, key to repaint, 99th percentile (16 ms)", Percentile(typed, 0.99), Percentile(bare, 0.99), 1.2);
    Inform("typing, key to repaint, median", Median(typed), Median(bare));
    CloseEditor(w);
    delete home;
    return 0;
}
