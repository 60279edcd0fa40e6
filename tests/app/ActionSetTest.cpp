// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one set of actions: each command is one action, placed in the main window's menus,
// the toolbar and the editor windows' menus, and enabled in one place by the open documents.
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "editor/text/TextBox.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

namespace
{
// Compares actions by pointer, so a second action with the same name and caption would fail the
// tests. The tests open and close documents through the program's commands, handle the pending
// events, and then read the menu bar, the toolbar and the editor window's actions.
class Actions : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prepareEmptyDocuments();
    }
    // The captions in menu bar order, with their "&" marks; the comparisons therefore check the
    // order and the access keys too.
    QStringList menuBarCaptions()
    {
        QStringList captions;
        for (QAction *a : mainWindow().menuBar()->actions())
            captions.append(a->text());
        return captions;
    }
    // Looks through the items directly in each menu, not in submenus. Gives nullptr when no item
    // has the name.
    QAction *mainMenuItem(const QString &name)
    {
        for (QAction *menu : mainWindow().menuBar()->actions())
            for (QAction *a : menu->menu()->actions())
                if (a->objectName() == name)
                    return a;
        return nullptr;
    }
};
} // namespace

TEST_F(Actions, MainMenusAtStartEditorMenusWhileADocumentIsOpen)
{
    EXPECT_EQ(menuBarCaptions(), QStringList({"&File", "&Tools", "&Window"}));
    NewDocument(*program);
    processEvents();
    EXPECT_EQ(menuBarCaptions(), QStringList({"&File", "&Edit", "&HTML", "&JSP", "&Tools", "&Window"}));
    // Nothing was typed into the new document, so no answer to a save question is prepared.
    active()->close();
    processEvents();
    EXPECT_EQ(menuBarCaptions(), QStringList({"&File", "&Tools", "&Window"}));
}

TEST_F(Actions, EachCommandIsOneActionWhereverItIsPlaced)
{
    // Looked up while no document is open, to be compared with the editor window's actions at the
    // end.
    QAction *mainNew = mainMenuItem(QStringLiteral("mnuFileNew"));
    QAction *mainOptions = mainMenuItem(QStringLiteral("mnuToolsOptions"));
    // A failed lookup must end the test here, since two null pointers would compare equal below.
    ASSERT_NE(mainNew, nullptr);
    NewDocument(*program);
    frmNotePad *editor = active();
    ASSERT_NE(editor, nullptr);
    // Buttons are counted from 1 and separators take numbers too: 16 commands and the separators
    // 6, 8, 12 and 14 make 20. A null tip leaves the tooltip out of the loop; Find's is tested by
    // an event further down.
    const struct {
        const char *name;
        int button;
        const char *tip;
    } placed[] = {
        {"mnuFileNew", 1, "New"},
        {"mnuFileOpen", 2, "Open"},
        {"mnuFileSave", 3, "Save"},
        {"mnuFileSaveAs", 4, "Save As"},
        {"mnuFileClose", 5, "Close"},
        {"mnuSearchFind", 7, nullptr},
        {"mnuEditCut", 9, "Cut"},
        {"mnuEditCopy", 10, "Copy"},
        {"mnuEditPaste", 11, "Paste"},
        {"mnuToolsViewPage", 13, "View Page"},
        {"mnuInsertLink", 15, "Insert Hyperlink"},
        {"mnuInsertImage", 16, "Insert Image"},
        {"mnuInsertTable", 17, "Insert Table"},
        {"mnuInsertSound", 18, "Insert Sound"},
        {"mnuInsertColor", 19, "Insert Color"},
        {"mnuInsertApplet", 20, "Insert Java Applet"},
    };
    for (const auto &p : placed) {
        SCOPED_TRACE(p.name);
        QAction *item = editor->action(QLatin1String(p.name));
        ASSERT_NE(item, nullptr);
        // The toolbar holds the very action of the editor's menu, not a copy with the same text.
        EXPECT_EQ(mdi->toolbarButton(p.button), item);
        if (p.tip) {
            EXPECT_EQ(item->toolTip(), QLatin1String(p.tip));
        }
    }
    EXPECT_EQ(editor->action(QStringLiteral("mnuFileNew")), mainNew);
    EXPECT_EQ(editor->action(QStringLiteral("mnuToolsOptions")), mainOptions);
    for (int separator : {6, 8, 12, 14}) {
        EXPECT_TRUE(mdi->toolbarButton(separator)->isSeparator()) << separator;
        EXPECT_EQ(mdi->toolbarButton(separator)->objectName(), QStringLiteral("Button%1").arg(separator));
    }
    // The Find button shows its picture and no tooltip.
    QToolBar *toolbar = mdi->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
    // The widget the toolbar made for the action; tooltip events go to it, not to the action.
    QWidget *find = toolbar->widgetForAction(mdi->toolbarButton(7));
    ASSERT_NE(find, nullptr);
    // Sent by hand, so the test needs neither a resting mouse nor the tooltip delay. Find is asked
    // first, before any other tip has been shown.
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), find->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(find, &tip);
    EXPECT_EQ(QToolTip::text(), QString());
    // The counter-check: the same kind of event does bring up a tip on Paste, so the empty text
    // for Find means something.
    QWidget *paste = toolbar->widgetForAction(mdi->toolbarButton(11));
    QHelpEvent pasteTip(QEvent::ToolTip, QPoint(2, 2), paste->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(paste, &pasteTip);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Paste"));
}

TEST_F(Actions, ButtonsFromSaveOnFollowTheOpenDocuments)
{
    // The states of buttons 3 to 20, which is 20 - 3 + 1 = 18 values. The separators among them
    // are included and must change with the rest.
    auto enabled = [this] {
        QList<bool> states;
        for (int i = 3; i <= 20; ++i)
            states.append(mdi->toolbarButton(i)->isEnabled());
        return states;
    };
    const QList<bool> off(18, false), on(18, true);
    EXPECT_EQ(enabled(), off);
    // A file the Open command refuses opens nothing, so the buttons stay as they were.
    const QString large = writeFile(QStringLiteral("large.html"), QByteArray(OpenSizeLimit, 'x'));
    prompts.files = {large};
    ShowOpenDialog(*program);
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_EQ(enabled(), off);
    // Two documents, so that closing the first shows the buttons staying enabled until the last
    // one is gone.
    NewDocument(*program);
    NewDocument(*program);
    EXPECT_EQ(enabled(), on);
    editors().first()->close();
    processEvents();
    EXPECT_EQ(enabled(), on);
    // The list is read anew after the events are handled, so first() is now the remaining
    // document.
    editors().first()->close();
    processEvents();
    EXPECT_EQ(enabled(), off);
    EXPECT_TRUE(mdi->toolbarButton(1)->isEnabled());
    EXPECT_TRUE(mdi->toolbarButton(2)->isEnabled());
}

// The keys of Redo, Save As, Close and Exit reach their commands from the text box, which has its
// own bindings for some of them (Redo's two keys), and past the editor window's frame, whose menu
// has Close's keys; Exit's key works with no document open too.
TEST_F(Actions, KeysReachTheirCommandsFromTheTextBox)
{
    NewDocument(*program);
    frmNotePad *editor = active();
    ASSERT_NE(editor, nullptr);
    mainWindow().activateWindow();
    // Shortcuts work only in the active window; without this wait a key could be lost and the
    // counts below would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    TextBox *box = editor->Text1;
    box->setFocus();
    // How often each command was triggered, by action name. The connections are made once, through
    // the first document's window, and go on counting after it has closed.
    QMap<QString, int> triggered;
    for (const char *name : {"mnuEditRedo", "mnuFileSaveAs", "mnuFileClose", "mnuFileExit"})
        QObject::connect(editor->action(QLatin1String(name)), &QAction::triggered,
                         [&triggered, name] { ++triggered[QLatin1String(name)]; });

    // One insertion, so that a single Undo empties the box again.
    box->replaceSelection(QStringLiteral("typed"));
    const struct {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
    } redoKeys[] = {{Qt::ControlModifier, Qt::Key_Y}, {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z}};
    for (const auto &k : redoKeys) {
        // Undo goes through its action, not a key, and gives each Redo key the same start: an
        // empty box with "typed" to bring back.
        editor->action(QStringLiteral("mnuEditUndo"))->trigger();
        ASSERT_EQ(box->allText(), QString());
        QTest::keyClick(box, k.key, k.modifiers);
        EXPECT_EQ(box->allText(), QStringLiteral("typed"))
            << QKeySequence(k.key | k.modifiers).toString().toStdString();
    }
    // The text alone could also come back through the box's own key binding; the count of 2 shows
    // that both keys went through the command.
    EXPECT_EQ(triggered[QStringLiteral("mnuEditRedo")], 2);

    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // Save As, cancelled
    EXPECT_EQ(triggered[QStringLiteral("mnuFileSaveAs")], 1);
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_EQ(prompts.asked.last().kind, Asked::Save);

    // The cancelled Save As left the typed text unsaved, so closing asks about it.
    prompts.answers = {Answer::No}; // do not save the changes
    QTest::keyClick(box, Qt::Key_W, Qt::ControlModifier);
    processEvents();
    EXPECT_EQ(triggered[QStringLiteral("mnuFileClose")], 1);
    EXPECT_TRUE(editors().isEmpty());
    // Ctrl+F4 as well: the editor window's frame does not claim the key for itself.
    NewDocument(*program);
    processEvents();
    ASSERT_EQ(editors().size(), 1);
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    active()->Text1->setFocus();
    QTest::keyClick(active()->Text1, Qt::Key_F4, Qt::ControlModifier);
    processEvents();
    // The count goes from 1 to 2 although this is another document: the action is the program's,
    // not the window's.
    EXPECT_EQ(triggered[QStringLiteral("mnuFileClose")], 2);
    EXPECT_TRUE(editors().isEmpty());

    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    // No text box is left to take the key, so it goes to the main window itself.
    QTest::keyClick(&mainWindow(), Qt::Key_Q, Qt::ControlModifier);
    processEvents();
    EXPECT_EQ(triggered[QStringLiteral("mnuFileExit")], 1);
    EXPECT_FALSE(mainWindow().isVisible());
}
