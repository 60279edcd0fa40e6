// SPDX-License-Identifier: GPL-3.0-or-later
// Pages kept as they are: files in UTF-8, in the encoding they declare and in windows-1252, with LF
// or CR LF line breaks, through opening, typing, searching, Go To and saving, as a user does them.
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "editor/EditorStatusBar.h"
#include "search/SearchCommands.h"

#include <QKeyEvent>

namespace
{
class Encodings : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prepareEmptyDocuments();
    }
    frmNotePad *open(const QString &name, const QByteArray &bytes)
    {
        OpenDocument(*program, writeFile(name, bytes));
        processEvents();
        return active();
    }
    // Keys as the keyboard types them into the text box.
    static void type(frmNotePad *w, const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w->Text1, &press);
        }
    }
};
} // namespace

// Opened and saved after an edit that leaves the text as it was: the file comes back byte for byte,
// and the status bar names its encoding and line breaks.
TEST_F(Encodings, FilesComeBackByteForByte)
{
    const struct {
        const char *name;
        QByteArray file;
        QString panel;
        QString text;
    } cases[] = {
        {"utf8.html", "<p>Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80</p>\n", "UTF-8, LF",
         QStringLiteral("<p>Caf\u00e9 \u65e5\u672c \U0001F600</p>")},
        {"bom.html", "\xEF\xBB\xBF<p>\xC3\xA9</p>\r\n", "UTF-8, CR LF", QStringLiteral("<p>\u00e9</p>")},
        {"latin1.html", "<p>Caf\xE9</p>\r\n", "windows-1252, CR LF", QStringLiteral("<p>Caf\u00e9</p>")},
        {"cp1252.html", "\x93quoted\x94 \x96 \x80\x81\n", "windows-1252, LF",
         QStringLiteral("\u201cquoted\u201d \u2013 \u20ac\u0081")},
        {"stray.html", "<p>Caf\xC3\xA9 \xFF</p>\n", "windows-1252, LF",
         QStringLiteral("<p>Caf\u00c3\u00a9 \u00ff</p>")},
        {"sjis.html", "<meta charset=\"shift_jis\">\x93\xFA\x96{\r\n", "Shift_JIS, CR LF",
         QStringLiteral("<meta charset=\"shift_jis\">\u65e5\u672c")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmNotePad *w = open(QLatin1String(c.name), c.file);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Text1->allText(), c.text);
        EXPECT_EQ(w->StatusBar->formatText(), c.panel);
        w->Text1->replaceSelection(QString());
        SaveDocument(*program);
        EXPECT_EQ(readFile(dir.filePath(QLatin1String(c.name))), c.file);
        EXPECT_EQ(w->StatusBar->formatText(), c.panel);
    }
}

TEST_F(Encodings, TypedCharactersInEachEncoding)
{
    frmNotePad *utf8 = open(QStringLiteral("new.html"), "x\n");
    utf8->Text1->setSelStart(1);
    type(utf8, QStringLiteral("\u00e9\u20ac\u65e5\u672c"));
    SaveDocument(*program);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("new.html"))),
              QByteArray("x\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5\xE6\x9C\xAC\n"));

    frmNotePad *legacy = open(QStringLiteral("old.html"), "\xE0\r\n");
    legacy->Text1->setSelStart(1);
    type(legacy, QStringLiteral("\u00e9\u20ac\u65e5"));
    EXPECT_EQ(legacy->Text1->allText(), QStringLiteral("\u00e0\u00e9\u20ac&#26085;"));
    SaveDocument(*program);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("old.html"))), QByteArray("\xE0\xE9\x80&#26085;\r\n"));

    // A new document is UTF-8 with CR LF.
    NewDocument(*program);
    EXPECT_EQ(active()->StatusBar->formatText(), QStringLiteral("UTF-8, CR LF"));
    type(active(), QStringLiteral("\u65e5"));
    prompts.files = {dir.filePath(QStringLiteral("untitled.html"))};
    SaveDocument(*program);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("untitled.html"))), QByteArray("\xE6\x97\xA5\r\n"));
}

TEST_F(Encodings, FindReplaceAndGoToOnMultiByteText)
{
    frmNotePad *w =
        open(QStringLiteral("page.html"), "\xE6\x97\xA5\xE6\x9C\xAC Caf\xC3\xA9\r\nCAF\xC3\x89 caf\xC3\xA9\r\n");
    program->search.FindText = QStringLiteral("caf\u00e9");
    program->search.MatchCase = false;
    FindNext(*program);
    EXPECT_EQ(w->Text1->selText(), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(w->Text1->selStart(), 3);
    w->Text1->replaceSelection(QStringLiteral("th\u00e9"));
    FindNext(*program);
    EXPECT_EQ(w->Text1->selText(), QStringLiteral("CAF\u00c9"));
    EXPECT_EQ(w->Text1->selStart(), 8);
    EXPECT_EQ(w->Text1->allText(), QStringLiteral("\u65e5\u672c th\u00e9\r\nCAF\u00c9 caf\u00e9"));

    // Go To the second line: the caret after the CR LF, and the line panel follows.
    prompts.inputs = {QStringLiteral("2")};
    QMetaObject::invokeMethod(w->StatusBar, "panelDoubleClicked", Q_ARG(int, 1));
    EXPECT_EQ(w->Text1->selStart(), 8);
    EXPECT_EQ(w->StatusBar->lineText(), QStringLiteral("Line 2"));
    EXPECT_EQ(w->Text1->caretLine(), 1);
}

// The 65001-byte limit of the Open command counts the file's bytes, not its characters.
TEST_F(Encodings, OpenLimitCountsBytes)
{
    QByteArray twoByteLetters;
    while (twoByteLetters.size() < 65002)
        twoByteLetters += "\xC3\xA9";
    const QString large = writeFile(QStringLiteral("large.html"), twoByteLetters); // 32501 characters
    prompts.files = {large};
    ShowOpenDialog(*program);
    EXPECT_TRUE(editors().isEmpty());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("The file is too large to open."));
}

// In a windows-1252 page the curly quotes, dashes and euro signs are characters like any other:
// Find finds them where they are, positions count them as one, and a text the page's encoding
// cannot hold is found nowhere (it could only be there as a reference).
TEST_F(Encodings, FindInAWindows1252Page)
{
    frmNotePad *w = open(QStringLiteral("quotes.html"), "<p>\x93"
                                                        "Caf\xE9\x94 \x96 5\x80</p>\r\n");
    ASSERT_EQ(w->StatusBar->formatText(), QStringLiteral("windows-1252, CR LF"));
    program->search.MatchCase = false;
    const struct {
        QString find;
        int start; // -1: not found
    } cases[] = {
        {QStringLiteral("\u201ccaf\u00e9\u201d"), 3},
        {QStringLiteral("\u2013 5\u20ac"), 10},
        {QStringLiteral("\u212a"), -1}, // the Kelvin sign, which folds to "k"
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.find.toStdString());
        w->Text1->setSelStart(0);
        program->search.FindText = c.find;
        program->search.Phase = 0;
        prompts.asked.clear();
        FindNext(*program);
        if (c.start < 0) {
            EXPECT_FALSE(prompts.messages().isEmpty());
            EXPECT_EQ(w->Text1->selLength(), 0);
        } else {
            EXPECT_EQ(w->Text1->selStart(), c.start);
            EXPECT_EQ(w->Text1->selText(), QString(c.find).replace(QStringLiteral("caf"), QStringLiteral("Caf")));
        }
    }
}
