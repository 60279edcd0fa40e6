// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing typed is lost: the program killed outright, or ended by SIGTERM, and started again.
#include "e2e/Session.h"

#include <QDir>
#include <QThread>

#include <csignal>

namespace
{
// Types into documents, ends the program by a signal and starts it again to see whether the typing
// is offered back. Both starts of a test share the folders under m_home, which is how the second
// finds the copies the first left; copies() counts them on disk. Before sending the signal, a test
// waits for a sign that the keys were taken in, or there might be nothing to recover.
// startAndAnswer then accepts or declines the recovery, and the test checks the documents and the
// copies that remain.
class Recovery : public Session
{
protected:
    QString recoveryFolder() const { return m_home + QStringLiteral("/state/Tagsmith/recovery"); }
    // Counts the *.copy files one level down, in the folder of each instance. A missing recovery
    // folder lists as empty and counts as 0, so a count of 0 does not tell an emptied folder from
    // a removed one.
    int copies() const
    {
        int count = 0;
        for (const QString &instance : QDir(recoveryFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            count += int(QDir(recoveryFolder() + QLatin1Char('/') + instance)
                             .entryList({QStringLiteral("*.copy")}, QDir::Files)
                             .size());
        return count;
    }
    // Starts the program again and answers its question about the documents it can recover.
    QProcess *startAndAnswer(const QString &keys)
    {
        QProcess *program = start({});
        // The question is a dialog titled as the main window is.
        QString question;
        // The title cannot tell the question from the main window, so the window type decides. The
        // result of Within is not used: an empty id afterwards means that the time ran out.
        Within(30000, [&] {
            for (const Window &w : desktop->windows(program->processId()))
                if (w.name == QLatin1String("Tagsmith") && desktop->windowType(w.id).contains(QLatin1String("DIALOG")))
                    question = w.id;
            return !question.isEmpty();
        });
        // EXPECT and a plain return, because ASSERT works only in functions returning void. The
        // caller gets the process even when no question came.
        EXPECT_FALSE(question.isEmpty()) << "no question about the unsaved documents";
        if (question.isEmpty())
            return program;
        desktop->screenshot(m_home + QStringLiteral("/question.png"));
        EXPECT_TRUE(desktop->activate(question));
        EXPECT_TRUE(desktop->keys({keys}));
        return program;
    }
};
} // namespace

TEST_F(Recovery, KilledOutrightThenRecoveredAndSaved)
{
    // The local variable hides the fixture's page(), hence this->.
    const QString page = this->page(QStringLiteral("caf\u00e9.html"));
    // The two bytes C3 A9 are one é in UTF-8, and the line ends in a bare LF; the saved file must
    // show both unchanged.
    writeFile(page, "Caf\xC3\xA9\n");
    QProcess *first = nullptr;
    ASSERT_FALSE(startAndWait({QStringLiteral("caf\u00e9.html")}, &first).isEmpty());
    const auto main = waitForWindow(first->processId(), QStringLiteral("Tagsmith - [") + page + QLatin1Char(']'));
    ASSERT_TRUE(main) << "the page did not open";
    ASSERT_TRUE(desktop->activate(main->id));
    ASSERT_TRUE(desktop->keys({QStringLiteral("R"), QStringLiteral("eacute"), QStringLiteral("s"), QStringLiteral("u"),
                               QStringLiteral("m"), QStringLiteral("eacute"), QStringLiteral("space")}));
    // An untitled document too: File New, the New Page dialog's OK, then a line of its own.
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+n")}));
    ASSERT_TRUE(waitForWindow(first->processId(), QStringLiteral("New Page"), 10000));
    ASSERT_TRUE(desktop->keys({QStringLiteral("Return")}));
    // Keys typed while the dialog is still up could go to it instead of the new document.
    ASSERT_TRUE(waitForNoWindow(first->processId(), QStringLiteral("New Page")));
    ASSERT_TRUE(desktop->keys({QStringLiteral("x"), QStringLiteral("y")}));
    // One copy for the page and one for the untitled document. The count shows that both files
    // exist, not that they already hold the last letters.
    ASSERT_TRUE(Within(10000, [&] { return copies() == 2; })) << copies() << " recovery copies";
    // SIGKILL cannot be caught, so whatever is to be recovered has to be on disk before it is
    // sent.
    QThread::msleep(2000); // the last keys reach their copies
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(waitForExit(first));

    QProcess *second = startAndAnswer(QStringLiteral("alt+y"));
    const auto untitled = waitForWindow(second->processId(), QStringLiteral("Tagsmith - [Untitled:2*]"), 15000);
    ASSERT_TRUE(untitled) << "the untitled document was not recovered";
    // Saved where the user says.
    const QString saved = this->page(QStringLiteral("saved.html"));
    ASSERT_TRUE(desktop->activate(untitled->id));
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+s")}));
    const auto saveAs = waitForWindow(second->processId(), QStringLiteral("Save As"), 10000);
    ASSERT_TRUE(saveAs) << "no Save As dialog";
    ASSERT_TRUE(desktop->activate(saveAs->id));
    // The path is typed as text by xdotool itself, since keys() takes key names; the delay is 20
    // milliseconds between keystrokes.
    ASSERT_TRUE(desktop
                    ->run(QStringLiteral("xdotool"),
                          {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), saved})
                    .ok());
    ASSERT_TRUE(desktop->keys({QStringLiteral("Return")}));
    // Only the body is compared: the typed "xy" must stand alone on its line, between CRLF line
    // breaks.
    EXPECT_TRUE(Within(10000, [&] { return readFile(saved).value_or("").contains("\r\n<body>\r\nxy\r\n</body>"); }))
        << Visible(readFile(saved).value_or("(none)")).toStdString();
    // And the page under its own path, in UTF-8 with its LF line breaks.
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+Tab")}));
    // The asterisk shows that the recovered text counts as unsaved, so Ctrl+S has something to
    // write.
    const auto recovered =
        waitForWindow(second->processId(), QStringLiteral("Tagsmith - [") + page + QStringLiteral("*]"), 10000);
    ASSERT_TRUE(recovered) << "the page was not recovered under its path";
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(Within(10000, [&] { return readFile(page) == QByteArray("R\xC3\xA9sum\xC3\xA9 Caf\xC3\xA9\n"); }))
        << Visible(readFile(page).value_or("(none)")).toStdString();
    ASSERT_TRUE(desktop->keys({QStringLiteral("alt+f"), QStringLiteral("x")}));
    ASSERT_TRUE(waitForExit(second));
    // Both documents were saved before the exit, so no copy has a reason to remain.
    EXPECT_EQ(copies(), 0) << "copies left after a normal exit";
}

TEST_F(Recovery, SigtermKeepsTheCopyRemovesThePreviewAndNoDiscardsIt)
{
    const QString page = this->page(QStringLiteral("page.html"));
    writeFile(page, "<p>x</p>\r\n");
    QProcess *first = nullptr;
    ASSERT_FALSE(startAndWait({QStringLiteral("page.html")}, &first).isEmpty());
    const auto main = waitForWindow(first->processId(), QStringLiteral("Tagsmith - [") + page + QLatin1Char(']'));
    ASSERT_TRUE(main);
    // The preview file must be seen first, or its absence after the signal would prove nothing.
    ASSERT_TRUE(Within(15000, [&] { return readFile(page + QStringLiteral(".tmp")).has_value(); }))
        << "no preview file";
    ASSERT_TRUE(desktop->activate(main->id));
    ASSERT_TRUE(desktop->keys({QStringLiteral("q")}));
    // The key taken in (the title marks the change) before the signal comes.
    ASSERT_TRUE(waitForWindow(first->processId(), QStringLiteral("Tagsmith - [") + page + QStringLiteral("*]")))
        << "the key did not change the document";
    ::kill(pid_t(first->processId()), SIGTERM);
    ASSERT_TRUE(waitForExit(first)) << "SIGTERM did not end the program";
    // Qt reports CrashExit for a process that a signal killed, so NormalExit means the program
    // caught SIGTERM and ended by itself.
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(readFile(page + QStringLiteral(".tmp")).has_value()) << "the preview file stayed";
    EXPECT_FALSE(QDir(tempFolder()).exists()) << "the temporary folder stayed";
    EXPECT_EQ(setting(QStringLiteral("AppInstance"), QStringLiteral("LastHandle")), QStringLiteral("0"));
    EXPECT_EQ(copies(), 1) << "the typing was not kept";
    // The typed "q" is in the copy alone; ending by SIGTERM must not write it to the page.
    EXPECT_EQ(readFile(page), QByteArray("<p>x</p>\r\n"));

    QProcess *second = startAndAnswer(QStringLiteral("alt+n"));
    // The copies go some time after the key is pressed, so the count is polled.
    EXPECT_TRUE(Within(10000, [&] { return copies() == 0; })) << "No left the copies";
    EXPECT_FALSE(
        waitForWindow(second->processId(), QStringLiteral("Tagsmith - [") + page + QStringLiteral("*]"), 2000));
    // startAndAnswer returns without waiting for the main window, so its id is looked up here.
    ASSERT_TRUE(desktop->activate(mainWindow(second->processId())));
    ASSERT_TRUE(desktop->keys({QStringLiteral("alt+f"), QStringLiteral("x")}));
    EXPECT_TRUE(waitForExit(second));
}
