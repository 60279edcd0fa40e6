// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's panels in their order, and its CAPS and NUM panels: they show the lock states as
// they are when the editor window is seen again, after the locks changed while another window or
// program had the keys.
#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"
#include "editor/EditorStatusBar.h"

#include <QLabel>
#include <QLayout>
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

QStringList warnings;
void KeepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings.append(message);
}
} // namespace

// Left to right: the line and its column, then the problems, the encoding and line breaks, CAPS and
// NUM; every panel put where it was meant to go (Qt appends one whose place is out of range, and says so).
TEST(StatusBarPanels, StandInTheirOrder)
{
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(KeepWarning);
    auto bar = std::make_unique<EditorStatusBar>();
    qInstallMessageHandler(before);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();

    bar->setProblemCount(2);
    bar->setFormatText(QStringLiteral("UTF-8, LF"));
    bar->resize(900, 24);
    bar->show();
    bar->layout()->activate();
    const QStringList order = {QStringLiteral("panel1"),        QStringLiteral("panelColumn"),
                               QStringLiteral("panelProblems"), QStringLiteral("panelFormat"),
                               QStringLiteral("panel2"),        QStringLiteral("panel3")};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        const auto *left = bar->findChild<QLabel *>(order[i]);
        const auto *right = bar->findChild<QLabel *>(order[i + 1]);
        ASSERT_TRUE(left && right);
        EXPECT_LT(left->geometry().right(), right->geometry().left()) << qPrintable(order[i] + " and " + order[i + 1]);
    }
}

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
