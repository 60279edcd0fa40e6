// SPDX-License-Identifier: GPL-3.0-or-later
// The 10 MB page: the cursor taken to its end (Ctrl+End) right after it is shown, when none of it
// below the first screen is coloured yet: the longest the window is held while the colouring
// catches up, and how long until the end is coloured, against a bare QScintilla text box with the
// same HTML lexer given the same text.
#include "BenchSupport.h"

#include "documents/DocumentCommands.h"
#include "editor/text/TextBox.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>

namespace
{
struct Figures {
    double stall = 0;
    double coloured = 0;
};

Figures JumpToTheEnd(QsciScintilla *box)
{
    Figures f;
    QElapsedTimer since;
    since.start();
    box->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(box, &down);
    QCoreApplication::sendEvent(box, &up);
    const long length = box->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    f.stall = LongestStallWhile([&] {
        if (since.elapsed() > 60000)
            std::abort();
        return box->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) < length;
    });
    f.coloured = since.nsecsElapsed() / 1e6;
    return f;
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir *home = FreshHome();
    QApplication app(argc, argv);
    InitResources();
    const QByteArray text = BigPage();

    Figures bare;
    {
        QsciScintilla box;
        ColourAsPage(box);
        box.resize(1000, 700);
        box.show();
        box.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
        bool painted = false;
        QObject::connect(&box, &QsciScintillaBase::SCN_PAINTED, [&painted] { painted = true; });
        Until(painted);
        bare = JumpToTheEnd(&box);
    }

    BenchProgram bench("2");
    bench.mdi.resize(1000, 700);
    bench.mdi.show();
    const QString path = home->filePath(QStringLiteral("big.jsp"));
    WriteBenchFile(path, text);
    bool painted = false;
    frmNotePad *w = OpenPainted(bench, path, painted);
    const Figures ours = JumpToTheEnd(w->Text1);
    CloseEditor(w);
    Inform("10 MB page, Ctrl+End: longest stall", ours.stall, bare.stall);
    Inform("10 MB page, Ctrl+End: end coloured after", ours.coloured, bare.coloured);
    return 0;
}
