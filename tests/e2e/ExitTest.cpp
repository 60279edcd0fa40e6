// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving the program: a changed document can stop the exit, and the window's place and size are
// kept for the next start.
#include "e2e/Session.h"

#include <QFile>

namespace
{
// Drives the program to its end through the File menu, then checks what it leaves, such as its
// page on disk and the stored settings. Pages and settings are written before the start, and a
// window is then addressed by its id, which stays the same while its title changes. chooseExit
// only presses the keys: the caller waits for the question or the end, and reads what is stored on
// leaving only after waitForExit.
class Exit : public Session
{
protected:
    void SetUp() override
    {
        Session::SetUp();
        storeSetting(QStringLiteral("Settings"), QStringLiteral("splitscreen"), QStringLiteral("0"));
    }

    // File > Exit from the keyboard.
    void chooseExit(const QString &window)
    {
        // A failed ASSERT returns from this helper only, so the calling test still runs on to its
        // own wait.
        ASSERT_TRUE(desktop->activate(window));
        ASSERT_TRUE(desktop->keys({QStringLiteral("alt+f")}));
        ASSERT_TRUE(desktop->keys({QStringLiteral("x")}));
    }
};
} // namespace

TEST_F(Exit, CancelOnAChangedDocumentKeepsEverythingOpen)
{
    const QString index = page(QStringLiteral("index.html"));
    const QByteArray original = "<p>original</p>\r\n";
    writeFile(index, original);
    // A changed document has an asterisk before the closing bracket, so this title stands for the
    // unchanged one.
    const QString title = QStringLiteral("Tagsmith - [") + index + QLatin1Char(']');

    QProcess *program = nullptr;
    ASSERT_FALSE(startAndWait({index}, &program).isEmpty()) << "no main window";
    auto main = waitForWindow(program->processId(), title);
    ASSERT_TRUE(main) << "the document did not open";
    ASSERT_TRUE(desktop->activate(main->id));
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+End"), QStringLiteral("x")}));

    chooseExit(main->id);
    // The question is titled "Tagsmith" alone, while the main window's title goes on with the
    // document's path.
    auto question = waitForWindow(program->processId(), QStringLiteral("Tagsmith"), 10000);
    ASSERT_TRUE(question) << "no question about the changed text";
    ASSERT_TRUE(desktop->activate(question->id));
    ASSERT_TRUE(desktop->keys({QStringLiteral("Escape")}));
    ASSERT_TRUE(waitForNoWindow(program->processId(), QStringLiteral("Tagsmith")));

    // This passes only by running out the full two seconds, since it shows that something does not
    // happen.
    EXPECT_FALSE(waitForExit(program, 2000)) << "Cancel did not stop the exit";
    // Still modified: the title marks it.
    EXPECT_TRUE(
        waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + index + QStringLiteral("*]"), 5000))
        << "the document window did not stay";
    // LastHandle holds the process id while the program runs and goes to 0 when it ends, as
    // checked after the second exit.
    EXPECT_EQ(setting(QStringLiteral("AppInstance"), QStringLiteral("LastHandle")),
              QString::number(program->processId()));
    EXPECT_EQ(Visible(readFile(index).value_or("(none)")), Visible(original));

    // Asked again and answered No: the program ends and the file is as it was.
    chooseExit(main->id);
    question = waitForWindow(program->processId(), QStringLiteral("Tagsmith"), 10000);
    ASSERT_TRUE(question) << "no question on the second exit";
    ASSERT_TRUE(desktop->activate(question->id));
    ASSERT_TRUE(desktop->keys({QStringLiteral("alt+n")}));
    ASSERT_TRUE(waitForExit(program)) << "No did not let the program end";
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(Visible(readFile(index).value_or("(none)")), Visible(original));
    EXPECT_FALSE(QFile::exists(index + QStringLiteral(".tmp")));
    EXPECT_EQ(setting(QStringLiteral("AppInstance"), QStringLiteral("LastHandle")), QStringLiteral("0"));
}

TEST_F(Exit, WindowComesBackWhereAndAsLargeAsItWas)
{
    // Stored before the start so that the window does not come up maximised and can take the size
    // and place given below.
    storeSetting(QStringLiteral("Settings"), QStringLiteral("WindowState"), QStringLiteral("False"));
    QProcess *program = nullptr;
    QString main = startAndWait({}, &program);
    ASSERT_FALSE(main.isEmpty()) << "no main window";
    ASSERT_TRUE(desktop->resize(main, 800, 600));
    ASSERT_TRUE(desktop->move(main, 150, 120));
    // The place is read back, not assumed to be 150,120, since the window manager's frame can
    // shift the inner area.
    const QList<int> placed = desktop->geometry(main);
    log(QStringLiteral("placed at %1,%2 size %3x%4").arg(placed[0]).arg(placed[1]).arg(placed[2]).arg(placed[3]));
    // The stored measures are worked from this exact size: 800 * 15 = 12000 and 600 * 15 = 9000.
    ASSERT_EQ(placed[2], 800);
    ASSERT_EQ(placed[3], 600);

    chooseExit(main);
    ASSERT_TRUE(waitForExit(program));
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("WindowState")), QStringLiteral("False"));
    // Twips, 15 a pixel.
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("WindowWidth")), QString::number(800 * 15));
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("WindowHeight")), QString::number(600 * 15));
    // Left and top are only checked for being there; the comparison of geometries after the second
    // start covers their values.
    EXPECT_TRUE(hasSetting(QStringLiteral("Settings"), QStringLiteral("WindowLeft")));
    EXPECT_TRUE(hasSetting(QStringLiteral("Settings"), QStringLiteral("WindowTop")));

    main = startAndWait({}, &program);
    ASSERT_FALSE(main.isEmpty()) << "no main window on the second start";
    const QList<int> back = desktop->geometry(main);
    EXPECT_EQ(back, placed) << "came back at " << back[0] << "," << back[1] << " size " << back[2] << "x" << back[3];
}

// The first browser pane must not cost the main window its maximised state (exit would then store
// WindowState "False" with the four measures, and the next start would not be maximised).
TEST_F(Exit, MaximisedWindowStaysMaximisedAcrossADocument)
{
    const QString index = page(QStringLiteral("index.html"));
    writeFile(index, "<p>page</p>\r\n");
    QProcess *program = nullptr;
    ASSERT_FALSE(startAndWait({index}, &program).isEmpty()) << "no main window";
    const auto main = waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + index + QLatin1Char(']'));
    ASSERT_TRUE(main) << "the document did not open";
    // The state names the two directions separately, as _NET_WM_STATE_MAXIMIZED_VERT and _HORZ;
    // either one satisfies this check.
    EXPECT_TRUE(desktop->wmState(main->id).contains(QStringLiteral("MAXIMIZED")))
        << desktop->wmState(main->id).toStdString();
    chooseExit(main->id);
    ASSERT_TRUE(waitForExit(program));
    EXPECT_EQ(setting(QStringLiteral("Settings"), QStringLiteral("WindowState")), QStringLiteral("True"));
    // The width stands here for the four measures, which are not stored for a maximised window.
    EXPECT_FALSE(hasSetting(QStringLiteral("Settings"), QStringLiteral("WindowWidth")));
}
