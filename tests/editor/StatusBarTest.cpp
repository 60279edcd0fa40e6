// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's CAPS and NUM panels: they show the lock states as they are when the editor
// window is seen again, after the locks changed while another window or program had the keys.
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "editor/EditorStatusBar.h"

#include <QLabel>
#include <QTest>

namespace
{
class LockPanels : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        prepareEmptyDocuments();
    }
    // An editor window whose panels read the lock states from `locks`.
    frmNotePad *editor()
    {
        NewDocument(*program);
        frmNotePad *w = active();
        w->StatusBar->setLockKeysReader([this] { return locks; });
        return w;
    }
    static QList<bool> shown(frmNotePad *w)
    {
        return {w->StatusBar->panel(2)->isEnabled(), w->StatusBar->panel(3)->isEnabled()};
    }
    void activate(QWidget *window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        processEvents();
    }

    LockKeys::State locks;
};
} // namespace

TEST_F(LockPanels, FollowLocksChangedWhileAnotherWindowHadTheKeys)
{
    frmNotePad *w = editor();
    EXPECT_EQ(shown(w), QList<bool>({false, false}));
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another program"));
    other.show();
    activate(&other);
    locks = {true, true};
    activate(&mainWindow());
    EXPECT_EQ(shown(w), QList<bool>({true, true}));
    activate(&other);
    locks = {false, true};
    activate(&mainWindow());
    EXPECT_EQ(shown(w), QList<bool>({false, true}));
}

// The locks changed while another editor window was in front: switching back shows them.
TEST_F(LockPanels, FollowLocksChangedInAnotherEditorWindow)
{
    frmNotePad *first = editor();
    frmNotePad *second = editor();
    ASSERT_EQ(active(), second);
    locks = {true, false};
    mdi->activateEditor(first);
    processEvents();
    EXPECT_EQ(shown(first), QList<bool>({true, false}));
}
