// SPDX-License-Identifier: GPL-3.0-or-later
// The editor windows inside the main window: which one is active and holds the focus after a
// switch, a close or another window's timers; the Window menu's arrangements; the modified mark.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "core/preview/PreviewPlan.h"
#include "documents/DocumentCommands.h"
#include "editor/TaggedTimer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QWindow>

namespace
{
class Windows : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        mainWindow();
        mdi->activateWindow();
        cancelNewPageDialogs();
    }
    frmNotePad *open(const char *name, const QByteArray &text)
    {
        OpenDocument(*program, writeFile(QLatin1String(name), text));
        processEvents();
        return active();
    }
    // Keys as the keyboard delivers them: to whatever has the focus.
    void type(const QString &text)
    {
        for (QChar c : text) {
            QWidget *target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << "no widget has the focus";
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(target, &press);
        }
    }
    bool waitForUpdate(QSignalSpy &updates)
    {
        return Within(15000, [&] { return !updates.isEmpty(); });
    }
};
} // namespace

// Typing in b, then switching to a: b's preview update two seconds later must not bring b back.
TEST_F(Windows, PreviewUpdateOfAWindowTheUserLeftTakesNothingBack)
{
    frmNotePad *a = open("a.html", "A\r\n");
    frmNotePad *b = open("b.html", "B\r\n");
    ASSERT_EQ(active(), b);
    QSignalSpy first(b, &frmNotePad::previewUpdated);
    ASSERT_TRUE(waitForUpdate(first)) << "the first preview of b never came";
    b->Text1->setSelStart(b->Text1->textLength());
    type(QStringLiteral("1"));
    ASSERT_EQ(b->Text1->allText(), QStringLiteral("B1"));
    ASSERT_TRUE(b->tmrUpdate->isEnabled());
    mdi->area()->activatePreviousSubWindow(); // Ctrl+Shift+Tab
    processEvents();
    ASSERT_EQ(active(), a);
    EXPECT_EQ(QApplication::focusWidget(), a->Text1) << "the switch did not give a's text the focus";
    // b, covered now, shows nothing until it is seen again; its update runs all the same.
    ASSERT_TRUE(Within(15000, [&] { return !b->tmrUpdate->isEnabled(); })) << "b's preview update never came";
    processEvents();
    EXPECT_EQ(active(), a);
    EXPECT_EQ(QApplication::focusWidget(), a->Text1);
    a->Text1->setSelStart(a->Text1->textLength());
    type(QStringLiteral("2"));
    EXPECT_EQ(a->Text1->allText(), QStringLiteral("A2"));
    EXPECT_EQ(b->Text1->allText(), QStringLiteral("B1"));
}

// The update of the active window takes the focus back from its own preview, not from elsewhere.
TEST_F(Windows, PreviewUpdateReturnsTheFocusOnlyFromInsideItsWindow)
{
    frmNotePad *w = open("a.html", "<p>A</p>\r\n");
    w->browser->setFocus();
    ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    w->UpdatePreview();
    EXPECT_EQ(QApplication::focusWidget(), w->Text1);
}

TEST_F(Windows, ClosingAWindowGivesTheNextOneAndItsTextTheFocus)
{
    frmNotePad *a = open("a.html", "A\r\n");
    frmNotePad *b = open("b.html", "B\r\n");
    a->browser->setFocus(); // a's preview last had the focus
    mdi->activateEditor(b);
    processEvents();
    b->close(); // its close box
    processEvents();
    ASSERT_EQ(active(), a);
    EXPECT_EQ(QApplication::focusWidget(), a->Text1);
    a->Text1->setSelStart(1);
    type(QStringLiteral("x"));
    EXPECT_EQ(a->Text1->allText(), QStringLiteral("Ax"));
}

TEST_F(Windows, CascadeAndTileLeaveEveryWindowUsable)
{
    withoutPreview();
    for (const char *name : {"a.html", "b.html", "c.html"})
        open(name, "x\r\n");
    frmNotePad *current = active();
    ASSERT_TRUE(current->isMaximized());
    const QSize area = mdi->area()->viewport()->size();
    mdi->cascade();
    processEvents();
    for (QMdiSubWindow *w : mdi->area()->subWindowList()) {
        EXPECT_FALSE(w->isMaximized());
        EXPECT_GT(w->width() * w->height(), area.width() * area.height() / 4) << w->windowTitle().toStdString();
        EXPECT_TRUE(QRect(QPoint(), area).contains(w->geometry())) << w->windowTitle().toStdString();
    }
    EXPECT_EQ(active(), current);
    EXPECT_EQ(mdi->area()->subWindowList(QMdiArea::StackingOrder).last(), current);

    // Tile: full-width windows one below the other, covering the area.
    mdi->tile();
    processEvents();
    int covered = 0;
    for (QMdiSubWindow *w : mdi->area()->subWindowList()) {
        EXPECT_EQ(w->x(), 0);
        EXPECT_EQ(w->width(), area.width());
        covered += w->height();
    }
    EXPECT_EQ(covered, area.height());
    // And cascading from tiled windows.
    mdi->cascade();
    processEvents();
    for (QMdiSubWindow *w : mdi->area()->subWindowList())
        EXPECT_GT(w->width() * w->height(), area.width() * area.height() / 4);
}

TEST_F(Windows, ModifiedDocumentIsMarkedInTheTitleWithoutChangingItsCaption)
{
    withoutPreview();
    frmNotePad *w = open("page.html", "x\r\n");
    const QString path = dir.filePath(QStringLiteral("page.html"));
    // The title the window system shows.
    auto shown = [this] { return mdi->windowHandle()->title(); };
    EXPECT_EQ(shown(), QStringLiteral("Tagsmith - [%1]").arg(path));
    w->Text1->replaceSelection(QStringLiteral("y"));
    processEvents();
    EXPECT_EQ(shown(), QStringLiteral("Tagsmith - [%1*]").arg(path));
    EXPECT_EQ(w->caption(), path);
    SaveDocument(*program);
    processEvents();
    EXPECT_EQ(shown(), QStringLiteral("Tagsmith - [%1]").arg(path));
    EXPECT_EQ(store->LoadSetting(Key::RecentFiles, Key::RecentFile(1)), path);
    // A path with the place holder's characters in it keeps them.
    w->setCaption(QStringLiteral("/a[*]b.html"));
    EXPECT_EQ(w->caption(), QStringLiteral("/a[*]b.html"));
}

TEST_F(Windows, SaveAsOfAnUntitledDocumentRemovesItsTemporaryPreview)
{
    NewDocument(*program);
    frmNotePad *w = active();
    ASSERT_TRUE(firstPreviewCame(w));
    const QString temporary = PreviewFilePath(w->caption(), w->Tag());
    ASSERT_TRUE(QFile::exists(temporary));
    prompts.files = {dir.filePath(QStringLiteral("saved.html"))};
    SaveDocumentAs(*program);
    EXPECT_FALSE(QFile::exists(temporary));
}

// A modified document keeps its mark when another window closes, and the Window menu marks it too.
TEST_F(Windows, ModifiedMarkStaysWhenAnotherWindowCloses)
{
    withoutPreview();
    frmNotePad *a = open("a.html", "a\r\n");
    a->Text1->replaceSelection(QStringLiteral("typed "));
    frmNotePad *b = open("b.html", "b\r\n");
    ASSERT_EQ(active(), b);
    b->close();
    processEvents();
    ASSERT_EQ(active(), a);
    EXPECT_TRUE(a->isWindowModified());
    EXPECT_EQ(mdi->windowHandle()->title(), QStringLiteral("Tagsmith - [%1*]").arg(a->caption()));
    QMenu *window = nullptr;
    for (QMenu *m : a->menus())
        if (m->objectName() == QLatin1String("mnuWindow"))
            window = m;
    ASSERT_NE(window, nullptr);
    Q_EMIT window->aboutToShow();
    QStringList entries;
    for (QAction *item : window->actions())
        if (item->property("windowListEntry").toBool() && !item->isSeparator())
            entries.append(item->text());
    EXPECT_EQ(entries, QStringList{QStringLiteral("&1 ") + a->caption() + QStringLiteral("*")});
}
