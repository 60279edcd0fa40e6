// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus as the user sees them (captions and shortcuts), the Window menu's
// commands, and files dropped on the toolbar.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "documents/DocumentCommands.h"
#include "editor/TaggedTimer.h"

#include <QAction>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSet>
#include <QToolBar>

#include <algorithm>

namespace
{
// Opens real files from the test's folder, triggers the menu actions or sends the events a user
// would cause, and reads back captions, geometry and the active window. The last two tests play a
// second start of the program by writing into the settings, and wait for the running window to
// react.
class MainWindow : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prepareEmptyDocuments();
    }
    // Writes a small file, opens it and returns the window then active, so it counts on a newly
    // opened document becoming the active one.
    frmNotePad *open(const char *name)
    {
        OpenDocument(*program, writeFile(QLatin1String(name), "x\r\n"));
        processEvents();
        return active();
    }
    // Each menu of the menu bar as "caption: item|shortcut, ...", separators as "-"; the hidden
    // recent-file items left out.
    QStringList menuBar()
    {
        QStringList menus;
        for (QAction *m : mainWindow().menuBar()->actions()) {
            QStringList items;
            for (QAction *a : m->menu()->actions()) {
                // Tested before the separator, so a hidden separator leaves no "-" behind.
                if (!a->isVisible())
                    continue;
                // An item without a key ends in a bare "|", as in "&Options...|". A submenu gets
                // ">" and no key. shortcut() gives the first key only, so second keys need a
                // comparison of their own.
                if (a->isSeparator())
                    items.append(QStringLiteral("-"));
                else if (a->menu())
                    items.append(a->text() + QStringLiteral(">"));
                else
                    items.append(a->text() + QLatin1Char('|') + a->shortcut().toString());
            }
            menus.append(m->text() + QStringLiteral(": ") + items.join(QStringLiteral(", ")));
        }
        return menus;
    }
};
} // namespace

TEST_F(MainWindow, MenuCaptionsAndShortcuts)
{
    EXPECT_EQ(menuBar(), QStringList({
                             "&File: &New...|Ctrl+N, &Open...|Ctrl+O, -, Open S&ite...|, Recent Sit&es>, "
                             "Close Si&te|, -, &About Tagsmith...|, -, E&xit|Ctrl+Q",
                             "&Tools: Check &Site|, -, &Options...|",
                             "&Window: Site &Panel|",
                         }));
    open("a.html");
    const QStringList editor = menuBar();
    // Guards the indexes 0 to 5 used below.
    ASSERT_EQ(editor.size(), 6);
    // Opening a.html also adds a separator and the recent-file entry "&1 " with the full path; its
    // closing "|" says that it has no key.
    EXPECT_EQ(editor[0], QStringLiteral("&File: &New...|Ctrl+N, &Open...|Ctrl+O, &Close|Ctrl+F4, &Save|Ctrl+S, "
                                        "Save &As...|Ctrl+Shift+S, -, Open S&ite...|, Recent Sit&es>, Close Si&te|, -, "
                                        "&About Tagsmith...|, -, E&xit|Ctrl+Q, -, &1 ") +
                             dir.filePath(QStringLiteral("a.html")) + QLatin1Char('|'));
    EXPECT_EQ(editor[1],
              QStringLiteral("&Edit: Cu&t|Ctrl+X, &Copy|Ctrl+C, &Paste|Ctrl+V, -, &Undo|Ctrl+Z, "
                             "&Redo|Ctrl+Y, Undo &Move|, -, &Find...|Ctrl+F, Find &Next|F3, &Replace...|Ctrl+R, "
                             "Find in S&ite...|Ctrl+Shift+F, &Go To Line...|, Go to &File|F12, -, Select &All|Ctrl+A"));
    // Second keys: Close also on Ctrl+W, Redo also on Ctrl+Shift+Z.
    EXPECT_EQ(active()->action(QStringLiteral("mnuFileClose"))->shortcuts(),
              QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+F4")), QKeySequence(QStringLiteral("Ctrl+W"))}));
    // The order counts: the first key is the one the menu shows, here Ctrl+Y.
    EXPECT_EQ(
        active()->action(QStringLiteral("mnuEditRedo"))->shortcuts(),
        QList<QKeySequence>({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    EXPECT_EQ(editor[2], QStringLiteral("&HTML: &Hyperlink|Ctrl+H, &Image|Ctrl+I, &Table...|, &Sound...|, &Color...|, "
                                        "S&erver-Side Include|, &Java Applet...|"));
    // Only the caption of this menu is checked, not its items.
    EXPECT_TRUE(editor[3].startsWith(QLatin1String("&JSP: "))) << editor[3].toStdString();
    EXPECT_EQ(editor[4],
              QStringLiteral("&Tools: &View Page...|, &Problems|, &Next Problem|F8, P&revious Problem|Shift+F8, "
                             "Check &Site|, -, &Options...|"));
    // Read without aboutToShow having been sent, so the list of open windows is not among the
    // items.
    EXPECT_EQ(editor[5], QStringLiteral("&Window: &Cascade|, &Tile|, &Arrange Icons|, -, Site &Panel|"));
}

TEST_F(MainWindow, WindowMenuArrangesAndListsTheWindows)
{
    frmNotePad *a = open("a.html");
    frmNotePad *b = open("b.html");
    frmNotePad *c = open("c.html");
    // The viewport is the space the windows are laid out in; the expected positions are measured
    // against it.
    const QSize area = mdi->area()->viewport()->size();
    c->action(QStringLiteral("mnuWindowTile"))->trigger();
    processEvents();
    // Tiled windows lie in rows: each starts at the left edge and has the full width, so only
    // their tops differ.
    QList<int> tops;
    for (QMdiSubWindow *w : mdi->area()->subWindowList()) {
        EXPECT_EQ(w->geometry().left(), 0);
        EXPECT_EQ(w->width(), area.width());
        tops.append(w->y());
    }
    // Sorted because it does not matter which window gets which row, only that one row begins at
    // 0.
    std::sort(tops.begin(), tops.end());
    EXPECT_EQ(tops.first(), 0);
    // A set drops duplicates: three different tops leave 3 entries, two windows in the same row
    // would leave 2.
    EXPECT_EQ(QSet<int>(tops.begin(), tops.end()).size(), 3) << "windows overlap";
    EXPECT_EQ(active(), c);

    c->action(QStringLiteral("mnuWindowCascade"))->trigger();
    processEvents();
    EXPECT_EQ(QSet<QPoint>({a->pos(), b->pos(), c->pos()}).size(), 3) << "windows on one another";
    for (frmNotePad *w : {a, b, c})
        EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(active(), c);

    a->showMinimized();
    b->showMinimized();
    processEvents();
    c->action(QStringLiteral("mnuWindowArrange"))->trigger();
    processEvents();
    // bottom() is the last row inside the rectangle, top + height - 1, so a window touching the
    // lower edge of an area 600 high has bottom 599.
    EXPECT_EQ(a->geometry().bottom(), area.height() - 1);
    EXPECT_EQ(b->geometry().bottom(), area.height() - 1);
    // The two minimised windows stand side by side from the left edge; compared as sets, since
    // either may come first.
    EXPECT_EQ(QSet<int>({a->x(), b->x()}), QSet<int>({0, a->width()}));

    // The list of windows below the commands: one entry per document, the active one checked;
    // choosing one activates it.
    c->showMaximized();
    mdi->activateEditor(c);
    QMenu *window = nullptr;
    for (QMenu *m : c->menus())
        if (m->objectName() == QLatin1String("mnuWindow"))
            window = m;
    ASSERT_NE(window, nullptr);
    // Sent by hand in place of opening the menu: the entries are expected once the menu is about
    // to show.
    Q_EMIT window->aboutToShow();
    QStringList entries;
    QAction *first = nullptr;
    for (QAction *item : window->actions())
        if (item->property("windowListEntry").toBool() && !item->isSeparator()) {
            entries.append(item->text() + (item->isChecked() ? QStringLiteral(" (checked)") : QString()));
            if (!first)
                first = item;
        }
    // Numbered in the order of opening: a is 1, b is 2 and c, activated above, is 3 and checked.
    EXPECT_EQ(entries, QStringList({QStringLiteral("&1 ") + a->caption(), QStringLiteral("&2 ") + b->caption(),
                                    QStringLiteral("&3 ") + c->caption() + QStringLiteral(" (checked)")}));
    ASSERT_NE(first, nullptr);
    // The first entry stands for a, which was minimised above; choosing it must still make it the
    // active window.
    first->trigger();
    processEvents();
    EXPECT_EQ(active(), a);
}

TEST_F(MainWindow, FilesDroppedOnTheToolbarOpenInTheirOrder)
{
    // The contents differ, so the text at the end shows which file the active window holds.
    const QString one = writeFile(QStringLiteral("one.html"), "1\r\n");
    const QString two = writeFile(QStringLiteral("two.html"), "2\r\n");
    QToolBar *toolbar = mainWindow().findChild<QToolBar *>(QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)});
    const QPoint at = toolbar->rect().center();
    // In a real drag the drop follows only if the enter event was accepted, so that is checked
    // first. Both events go straight to the toolbar.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(toolbar, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(toolbar, &drop);
    processEvents();
    QStringList captions;
    for (frmNotePad *w : editors())
        captions.append(w->caption());
    EXPECT_EQ(captions, QStringList({one, two}));
    // The file dropped last ends up active. Its "2\r\n" reads back as "2", without the closing
    // line end.
    EXPECT_EQ(active()->caption(), two);
    EXPECT_EQ(active()->Text1->allText(), QStringLiteral("2"));
}

// A second start's file is taken as soon as it is written into the settings, not at the next tick.
TEST_F(MainWindow, HandedOverFileOpensAsItIsWritten)
{
    TaggedTimer *tick = mainWindow().tmrOpen;
    // 3600 * 1000 ms is one hour, far beyond the waits below, so a file that opens was not fetched
    // by the tick.
    tick->setInterval(3600 * 1000); // still running, but never within the test
    const QString path = writeFile(QStringLiteral("handed.html"), "handed\r\n");
    // A store object of its own on the same settings path, as another process would have.
    SettingsStore(store->path()).StoreSetting(Key::AppInstance, Key::FileToOpen, path);
    // No document is open at first, so active() is tested for null before its caption is read.
    ASSERT_TRUE(Within(5000, [&] { return active() && active()->caption() == path; })) << "the file was not taken";
    // The request is also emptied once taken, and the count of one editor shows that it was not
    // opened twice.
    EXPECT_TRUE(Within(5000, [&] { return store->LoadSetting(Key::AppInstance, Key::FileToOpen).isEmpty(); }));
    EXPECT_EQ(editors().size(), 1);
}

// A second start brings a minimised main window back as it was: maximised stays maximised, and a
// window of normal size keeps its size; a flash request and a handed-over file alike.
TEST_F(MainWindow, SecondStartRestoresAMinimisedWindowToItsFormerState)
{
    // Hides the fixture's pointer of the same name; in this test mdi is a reference to the main
    // window.
    frmMDI &mdi = mainWindow();
    const QString file = writeFile(QStringLiteral("handed.html"), "handed\r\n");
    const struct {
        const char *name;
        bool maximised;
        QString key;
        QString value;
    } cases[] = {
        {"MaximisedFlash", true, Key::FlashWindow, BoolText(true)},
        {"MaximisedFile", true, Key::FileToOpen, file},
        {"NormalFlash", false, Key::FlashWindow, BoolText(true)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The former state is set before minimising, because it is what the window must come back
        // to. Each case sets its own, whatever the case before left.
        if (c.maximised)
            mdi.showMaximized();
        else
            mdi.showNormal();
        processEvents();
        mdi.showMinimized();
        processEvents();
        // Without this the wait for "not minimised" would succeed at once and prove nothing.
        ASSERT_TRUE(mdi.isMinimized());
        SettingsStore(store->path()).StoreSetting(Key::AppInstance, c.key, c.value); // as a second start does
        EXPECT_TRUE(Within(5000, [&] { return !mdi.isMinimized(); })) << "not brought back";
        EXPECT_EQ(mdi.isMaximized(), c.maximised);
        // Waits for a value other than the one written, not for an empty one, so the same test
        // serves both the flash request and the file. The last case writes the same flash value as
        // the first, so that request must be gone by then.
        EXPECT_TRUE(Within(10000, [&] { return store->LoadSetting(Key::AppInstance, c.key) != c.value; }))
            << "the request stayed";
    }
}
