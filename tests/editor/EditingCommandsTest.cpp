// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's own editing commands and status bar: Paste, Undo after a save, the line
// panel following the caret, and Go To line from the first panel.
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "editor/EditCommands.h"
#include "editor/EditorStatusBar.h"
#include "editor/TaggedTimer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>

#include <optional>

namespace
{

class EditingCommands : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prepareEmptyDocuments();
        NewDocument(*program);
        editor = active();
        ASSERT_NE(editor, nullptr);
        box = editor->Text1;
    }

    void setText(const QByteArray &text, int selStart = 0, int selLength = 0)
    {
        box->setAllBytes(text);
        box->setSelStart(selStart);
        box->setSelLength(selLength);
    }
    QString lineText() const { return editor->StatusBar->lineText(); }
    // Lets pending caret notifications and the line timer's tick run.
    void settle()
    {
        for (int i = 0; i < 50; ++i) {
            processEvents();
            if (!editor->tmrLine->isActive())
                return;
            QThread::msleep(2);
        }
    }
    void doubleClickPanel(int number)
    {
        QLabel *panel = editor->StatusBar->panel(number);
        const QPointF at(2, 2);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, panel->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(panel, &event);
        processEvents();
    }
    void pressKey(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    }
    bool undoEnabledAsMenuOpens() { return enabledAsMenuOpens("mnuEditUndo"); }
    bool enabledAsMenuOpens(const char *item)
    {
        QMenu *edit = nullptr;
        for (QMenu *m : editor->menus())
            if (m->objectName() == QLatin1String("mnuEdit"))
                edit = m;
        EXPECT_NE(edit, nullptr);
        Q_EMIT edit->aboutToShow();
        const bool enabled = editor->action(QLatin1String(item))->isEnabled();
        Q_EMIT edit->aboutToHide();
        EXPECT_TRUE(editor->action(QLatin1String(item))->isEnabled()) << "its key must still reach it";
        return enabled;
    }

    frmNotePad *editor = nullptr;
    TextBox *box = nullptr;
};

// Paste puts the clipboard's text over the selection under the text box's rules; with no text on
// the clipboard the selection is deleted. The menu item and the toolbar button do the same.
TEST_F(EditingCommands, PasteReplacesTheSelectionWithTheClipboardText)
{
    struct Row {
        const char *name;
        std::optional<QString> clipboard; // nothing: the clipboard holds no text
        int selStart, selLength;
        QByteArray expected;
        Encoding encoding = Encoding::utf8();
    };
    const Row rows[] = {
        {"empty_clipboard_deletes_the_selection", std::nullopt, 4, 4, "cat cat"},
        {"empty_clipboard_no_selection_changes_nothing", std::nullopt, 4, 0, "cat dog cat"},
        {"text_over_the_selection", QStringLiteral("bird"), 4, 3, "cat bird cat"},
        {"text_at_the_caret", QStringLiteral("big "), 4, 0, "cat big dog cat"},
        {"line_breaks_become_CR_LF", QStringLiteral("a\nb\rc"), 0, 0, "a\r\nb\r\nccat dog cat"},
        {"any_character_in_utf8", QStringLiteral("\u20ac\u00e9\u65e5"), 0, 4,
         "\xE2\x82\xAC\xC3\xA9\xE6\x97\xA5"
         "dog cat"},
        {"characters_beyond_windows_1252_as_references", QStringLiteral("\u20ac\u00e9\u65e5"), 0, 4,
         "\xE2\x82\xAC\xC3\xA9&#26085;"
         "dog cat",
         Encoding::windows1252()},
    };
    QAction *menuPaste = editor->action(QStringLiteral("mnuEditPaste"));
    ASSERT_NE(menuPaste, nullptr);
    QAction *toolbarPaste = mdi->toolbarButton(11);
    ASSERT_NE(toolbarPaste, nullptr);
    ASSERT_EQ(toolbarPaste->toolTip(), "Paste");
    for (const Row &row : rows) {
        for (QAction *paste : {menuPaste, toolbarPaste}) {
            SCOPED_TRACE(testing::Message() << row.name << (paste == menuPaste ? " (menu)" : " (toolbar)"));
            editor->setFormat(TextFormat{row.encoding});
            setText("cat dog cat", row.selStart, row.selLength);
            if (row.clipboard)
                QApplication::clipboard()->setText(*row.clipboard);
            else
                QApplication::clipboard()->clear();
            ASSERT_EQ(QApplication::clipboard()->text().isEmpty(), !row.clipboard.has_value());
            paste->trigger();
            EXPECT_EQ(box->bytes(), row.expected);
        }
    }
}

TEST_F(EditingCommands, UndoIsDisabledAfterASaveUntilTheNextChange)
{
    const QString path = writeFile(QStringLiteral("page.html"), "cat\r\n");
    OpenDocument(*program, path);
    editor = active();
    box = editor->Text1;
    EXPECT_FALSE(undoEnabledAsMenuOpens()) << "a freshly opened document";

    box->setSelStart(3);
    box->replaceSelection(QStringLiteral(" dog"));
    EXPECT_TRUE(undoEnabledAsMenuOpens());

    SaveDocument(*program);
    EXPECT_EQ(readFile(path), "cat dog\r\n");
    EXPECT_FALSE(undoEnabledAsMenuOpens()) << "right after the save";
    editor->action(QStringLiteral("mnuEditUndo"))->trigger();
    EXPECT_EQ(box->bytes(), "cat dog") << "Undo cannot reach back past the save";

    box->replaceSelection(QStringLiteral("!"));
    EXPECT_TRUE(undoEnabledAsMenuOpens());
    editor->action(QStringLiteral("mnuEditUndo"))->trigger();
    EXPECT_EQ(box->bytes(), "cat dog");
}

TEST_F(EditingCommands, GoToFromTheFirstPanelMovesTheCaretAndThePanel)
{
    setText("a\r\nb\r\nc", 0, 0);
    struct Row {
        QString answer;
        int caret; // where the caret is afterwards
        QString panel;
    };
    const Row rows[] = {
        {QStringLiteral("2"), 3, QStringLiteral("Line 2")},   {QStringLiteral("3.7"), 6, QStringLiteral("Line 3")},
        {QStringLiteral("0"), 6, QStringLiteral("Line 3")},   {QStringLiteral("-1"), 6, QStringLiteral("Line 3")},
        {QStringLiteral("abc"), 6, QStringLiteral("Line 3")}, {QStringLiteral("4"), 6, QStringLiteral("Line 3")},
        {QStringLiteral("1"), 0, QStringLiteral("Line 1")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.answer.toStdString());
        prompts.inputs.append(row.answer);
        doubleClickPanel(1);
        ASSERT_FALSE(prompts.asked.isEmpty());
        EXPECT_EQ(prompts.asked.last().kind, Asked::Input);
        EXPECT_EQ(prompts.asked.last().text, "Go to Line #:");
        EXPECT_EQ(prompts.asked.last().title, "Go To...");
        EXPECT_EQ(box->selStart(), row.caret);
        EXPECT_EQ(box->selLength(), 0);
        EXPECT_EQ(lineText(), row.panel);
    }

    // The CAPS and NUM panels do not react.
    const qsizetype asked = prompts.asked.size();
    doubleClickPanel(2);
    doubleClickPanel(3);
    EXPECT_EQ(prompts.asked.size(), asked);
}

TEST_F(EditingCommands, GoToReachesTheLastLineOfTheLargestDocument)
{
    QByteArray text;
    while (text.size() < 65000 - 3)
        text += "x\r\n";
    text += "end";
    const int lines = int(text.count("\r\n")) + 1;
    setText(text);
    prompts.inputs.append(QString::number(lines));
    doubleClickPanel(1);
    EXPECT_EQ(box->selStart(), text.size() - 3);
    EXPECT_EQ(lineText(), QStringLiteral("Line %1").arg(lines));
}

// The Edit menu's Go To Line asks as the line panel's double-click does.
TEST_F(EditingCommands, GoToLineFromTheEditMenu)
{
    setText("a\r\nb\r\nc", 0, 0);
    prompts.inputs.append(QStringLiteral("3"));
    QAction *goTo = editor->action(QStringLiteral("mnuEditGoTo"));
    ASSERT_NE(goTo, nullptr);
    EXPECT_EQ(goTo->text(), QStringLiteral("&Go To Line..."));
    EXPECT_TRUE(goTo->shortcut().isEmpty());
    goTo->trigger();
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, "Go to Line #:");
    EXPECT_EQ(prompts.asked[0].title, "Go To...");
    EXPECT_EQ(box->selStart(), 6);
    EXPECT_EQ(lineText(), QStringLiteral("Line 3"));
}

// The column panel beside the line panel counts characters from 1: a tab and an "é" are one each.
TEST_F(EditingCommands, ColumnPanelCountsCharactersFromOne)
{
    setText("ab\r\nx\xc3\xa9\tz\r\n", 0, 0);
    EXPECT_EQ(editor->StatusBar->columnText(), QStringLiteral("Col 1"));
    pressKey(Qt::Key_Right); // the panels follow the caret once the user acted
    settle();
    EXPECT_EQ(editor->StatusBar->columnText(), QStringLiteral("Col 2"));
    const struct {
        int caret;
        const char *line, *column;
    } rows[] = {{0, "Line 1", "Col 1"}, {2, "Line 1", "Col 3"}, {4, "Line 2", "Col 1"}, {6, "Line 2", "Col 3"},
                {7, "Line 2", "Col 4"}, {8, "Line 2", "Col 5"}, {10, "Line 3", "Col 1"}};
    for (const auto &row : rows) {
        box->setSelStart(row.caret);
        settle();
        EXPECT_EQ(lineText(), QLatin1String(row.line)) << row.caret;
        EXPECT_EQ(editor->StatusBar->columnText(), QLatin1String(row.column)) << row.caret;
    }
}

// Redo beside Undo, enabled as the Edit menu opens only when there is something to redo.
TEST_F(EditingCommands, RedoTakesBackAnUndo)
{
    setText("", 0, 0);
    box->emptyUndoBuffer();
    EXPECT_FALSE(enabledAsMenuOpens("mnuEditRedo"));
    box->replaceSelection(QStringLiteral("typed"));
    EXPECT_FALSE(enabledAsMenuOpens("mnuEditRedo"));
    editor->action(QStringLiteral("mnuEditUndo"))->trigger();
    EXPECT_EQ(box->allText(), QString());
    EXPECT_TRUE(enabledAsMenuOpens("mnuEditRedo"));
    editor->action(QStringLiteral("mnuEditRedo"))->trigger();
    EXPECT_EQ(box->allText(), QStringLiteral("typed"));
    EXPECT_FALSE(enabledAsMenuOpens("mnuEditRedo"));
}

// The panel stays "Line 1" until the user presses a key or clicks; from then on it follows every
// caret move, yet an idle window keeps no timer running.
TEST_F(EditingCommands, LinePanelFollowsTheCaretOnceTheUserActedAndIdlesQuietly)
{
    setText("one\r\ntwo\r\nthree\r\nfour", 0, 0);
    box->setSelStart(10); // line 3, moved by a command
    settle();
    EXPECT_EQ(lineText(), "Line 1");
    EXPECT_FALSE(editor->tmrLine->isActive());

    pressKey(Qt::Key_Down);
    settle();
    EXPECT_EQ(box->caretLine(), 3);
    EXPECT_EQ(lineText(), "Line 4");

    box->setSelStart(5); // a command's move is followed now too
    settle();
    EXPECT_EQ(lineText(), "Line 2");

    box->setSelStart(0);
    box->replaceSelection(QStringLiteral("zero\r\n")); // a change of text above moves the caret's line
    settle();
    EXPECT_EQ(lineText(), "Line 2");

    for (int i = 0; i < 5; ++i)
        processEvents();
    EXPECT_FALSE(editor->tmrLine->isActive()) << "nothing happens, nothing ticks";
}

} // namespace

// Every way of pasting enters under the text box's rules: in a windows-1252 document a character
// the set cannot hold becomes a reference, never "?", and line breaks become CR LF.
TEST_F(EditingCommands, EveryPasteFollowsTheEncodingRule)
{
    editor->setFormat(TextFormat{Encoding::windows1252()});
    const QString pasted = QStringLiteral("\u20ac\u65e5\n");
    const QByteArray expected = "\xE2\x82\xAC&#26085;\r\nab";
    const struct {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        int key;
    } keys[] = {{"Shift+Insert", Qt::ShiftModifier, Qt::Key_Insert}, {"Ctrl+V", Qt::ControlModifier, Qt::Key_V}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        setText("ab");
        QApplication::clipboard()->setText(pasted);
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QApplication::sendEvent(box, &press);
        EXPECT_EQ(box->bytes(), expected);
    }

    // The selection clipboard, pasted with the middle button where the caret is put by the click.
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "the platform has no selection clipboard";
    setText("ab", 2);
    clipboard->setText(pasted, QClipboard::Selection);
    const QPointF at(box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 0L),
                     box->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, 0L) + 2);
    QMouseEvent middle(QEvent::MouseButtonPress, at, box->viewport()->mapToGlobal(at), Qt::MiddleButton,
                       Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &middle);
    EXPECT_EQ(box->bytes(), expected);
}

// Block selections are not made, by keys or by dragging with a modifier, so Cut, Hyperlink and the wrapping
// commands always act on one stretch: nothing is duplicated and nothing lost.
TEST_F(EditingCommands, BlockSelectionsNeverCorruptTheText)
{
    const QByteArray text = "abc\r\ndef\r\nghi";
    auto blockOrSeveral = [this] {
        return box->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE) != 0 ||
               box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS) != 1;
    };
    auto altShiftDown = [this] {
        for (int i = 0; i < 2; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
            QApplication::sendEvent(box, &press);
        }
    };
    auto point = [this](long position) {
        return QPointF(box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position),
                       box->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position) + 2);
    };
    auto drag = [&](long from, long to, Qt::KeyboardModifiers alt) {
        QMouseEvent press(QEvent::MouseButtonPress, point(from), box->viewport()->mapToGlobal(point(from)),
                          Qt::LeftButton, Qt::LeftButton, alt);
        QApplication::sendEvent(box->viewport(), &press);
        QMouseEvent move(QEvent::MouseMove, point(to), box->viewport()->mapToGlobal(point(to)), Qt::NoButton,
                         Qt::LeftButton, alt);
        QApplication::sendEvent(box->viewport(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, point(to), box->viewport()->mapToGlobal(point(to)),
                            Qt::LeftButton, Qt::NoButton, alt);
        QApplication::sendEvent(box->viewport(), &release);
    };

    // Alt+Shift+Down twice from "b", then Cut: what is cut and what stays make the text again;
    // Hyperlink wraps what is selected once.
    for (const char *command : {"mnuEditCut", "mnuInsertLink"}) {
        SCOPED_TRACE(command);
        setText(text, 1);
        QApplication::clipboard()->clear();
        altShiftDown();
        EXPECT_FALSE(blockOrSeveral());
        const QString selected = box->selText();
        const int start = box->selStart();
        QAction *action = editor->action(QLatin1String(command));
        ASSERT_NE(action, nullptr);
        action->trigger();
        if (QLatin1String(command) == QLatin1String("mnuEditCut")) {
            QString whole = box->allText();
            whole.insert(box->selStart(), QApplication::clipboard()->text());
            EXPECT_EQ(whole, QString::fromUtf8(text));
        } else {
            // The selection wrapped in the link, once.
            const QString before = QString::fromUtf8(text);
            EXPECT_EQ(box->allText(), before.left(start) + QStringLiteral("<a href=\"\">") + selected +
                                          QStringLiteral("</a>") + before.mid(start + selected.size()));
        }
    }

    // A drag with Ctrl or Alt (the block modifiers) from "b" to between "h" and "i" selects the
    // stretch, and Cut takes it whole.
    for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier}) {
        SCOPED_TRACE(modifier == Qt::AltModifier ? "Alt+drag" : "Ctrl+drag");
        setText(text);
        drag(1, 12, modifier);
        EXPECT_FALSE(blockOrSeveral());
        EXPECT_EQ(box->selText(), QStringLiteral("bc\r\ndef\r\ngh"));
        editor->action(QStringLiteral("mnuEditCut"))->trigger();
        EXPECT_EQ(box->bytes(), "ai");
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bc\r\ndef\r\ngh"));
    }
}
