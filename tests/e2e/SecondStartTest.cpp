// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the program while it runs: a file goes to the running instance, a bare start makes the
// running window ask for attention; the second process ends either way without a window.
#include "e2e/Session.h"

#include <QProcessEnvironment>
#include <QScopeGuard>

#include <csignal>

namespace
{
class SecondStart : public Session
{
protected:
    void SetUp() override
    {
        Session::SetUp();
        // No preview: these tests are about the windows, not the browser engine.
        storeSetting(QStringLiteral("Settings"), QStringLiteral("splitscreen"), QStringLiteral("0"));
    }
};
} // namespace

TEST_F(SecondStart, WithAFileHandsItToTheRunningInstance)
{
    QProcess *first = nullptr;
    ASSERT_FALSE(startAndWait({}, &first).isEmpty()) << "no main window";
    EXPECT_EQ(setting(QStringLiteral("AppInstance"), QStringLiteral("LastHandle")),
              QString::number(first->processId()));

    const QString other = page(QStringLiteral("other page.html"));
    writeFile(other, "<p>handed over</p>\r\n");
    QProcess *second = start({QStringLiteral("other page.html")});
    ASSERT_TRUE(waitForExit(second)) << "the second start did not end";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);

    EXPECT_TRUE(waitForWindow(first->processId(), QStringLiteral("Tagsmith - [") + other + QLatin1Char(']'), 15000))
        << "the running instance did not open the file";
    EXPECT_TRUE(
        Within(5000, [&] { return setting(QStringLiteral("Recent Files"), QStringLiteral("RecentFile1")) == other; }))
        << "RecentFile1 is " << setting(QStringLiteral("Recent Files"), QStringLiteral("RecentFile1")).toStdString();
    EXPECT_TRUE(
        Within(5000, [&] { return setting(QStringLiteral("AppInstance"), QStringLiteral("FileToOpen")).isEmpty(); }));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(setting(QStringLiteral("AppInstance"), QStringLiteral("LastHandle")),
              QString::number(first->processId()));
}

TEST_F(SecondStart, WithoutAFileFlashesTheRunningWindow)
{
    QProcess *first = nullptr;
    ASSERT_FALSE(startAndWait({}, &first).isEmpty()) << "no main window";

    // The user works in another program, from which Tagsmith is started again.
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desktop->display());
    other.setProcessEnvironment(env);
    other.start(QStringLiteral("xmessage"),
                {QStringLiteral("-title"), QStringLiteral("Another program"), QStringLiteral("working elsewhere")});
    const auto otherWindow = waitForWindow(0, QStringLiteral("Another program"), 10000);
    ASSERT_TRUE(otherWindow) << "no window of another program";
    ASSERT_TRUE(desktop->activate(otherWindow->id));

    const QString main = mainWindow(first->processId());
    QProcess *second = start({});
    ASSERT_TRUE(waitForExit(second)) << "the second start did not end";
    EXPECT_EQ(second->exitCode(), 0);
    // The request stands while the window flashes, then the running instance clears it. The
    // window's attention state goes on and off three times meanwhile (six switches), although the
    // window has come to the front by then, and is off at the end.
    EXPECT_EQ(setting(QStringLiteral("AppInstance"), QStringLiteral("FlashWindow")), QStringLiteral("True"));
    int flashes = 0;
    bool shown = false;
    EXPECT_TRUE(Within(15000, [&] {
        const bool now = desktop->attention(main);
        flashes += now && !shown;
        shown = now;
        return setting(QStringLiteral("AppInstance"), QStringLiteral("FlashWindow")) == QStringLiteral("False");
    })) << "FlashWindow was not cleared";
    EXPECT_EQ(flashes, 3);
    EXPECT_TRUE(Within(1000, [&] { return !desktop->attention(main); })) << "the window still asks for attention";
    // The running window comes to the front, over the other program's.
    EXPECT_TRUE(Within(5000, [&] {
        return desktop->run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).output.trimmed() == main;
    })) << "the running window did not come to the front";
    EXPECT_EQ(first->state(), QProcess::Running);
    stop(other);
}

TEST_F(SecondStart, GivingUpOnTheRunningInstanceSaysSoInAMessageBox)
{
    QProcess *first = nullptr;
    ASSERT_FALSE(startAndWait({}, &first).isEmpty()) << "no main window";
    // The running instance is stuck: the file slot it would empty stays full.
    ASSERT_EQ(::kill(pid_t(first->processId()), SIGSTOP), 0);
    // It stays stuck until the second start has ended: let go earlier, it takes the slot's file and
    // brings its own window to the front, over the box, and the key meant for the box goes to it.
    const auto resume = qScopeGuard([first] { ::kill(pid_t(first->processId()), SIGCONT); });
    storeSetting(QStringLiteral("AppInstance"), QStringLiteral("FileToOpen"), QStringLiteral("stuck.html"));

    const QString other = page(QStringLiteral("other.html"));
    writeFile(other, "<p>not taken</p>\r\n");
    // Started as the desktop entry starts it: no terminal to tell.
    QProcess *second = start({QStringLiteral("other.html")});
    // It waits a minute for the slot before it gives up.
    const auto box = waitForWindow(second->processId(), QStringLiteral("Tagsmith"), 120000);
    ASSERT_TRUE(box) << "no message box";
    ASSERT_TRUE(desktop->activate(box->id));
    ASSERT_TRUE(desktop->keys({QStringLiteral("Return")}));
    ASSERT_TRUE(waitForExit(second)) << "the second start did not end";
    EXPECT_EQ(second->exitCode(), 1);
    ::kill(pid_t(first->processId()), SIGCONT);
    EXPECT_EQ(first->state(), QProcess::Running);
}
