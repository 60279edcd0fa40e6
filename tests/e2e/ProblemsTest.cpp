// SPDX-License-Identifier: GPL-3.0-or-later
// The page's problems in the program on screen: the page is checked by the program's own helper
// process, and F8 and Shift+F8 put the caret on the problems' lines, where the keys typed next land.
#include "e2e/Session.h"

namespace
{
class Problems : public Session
{
};
} // namespace

TEST_F(Problems, F8AndShiftF8PutTheCaretOnTheProblemsLines)
{
    const QString path = page(QStringLiteral("broken.html"));
    writeFile(path, "<!DOCTYPE html>\r\n"
                    "<html><head><title>Broken</title></head><body>\r\n"
                    "<p>fine</p>\r\n"
                    "stray</span>\r\n"
                    "<p>fine again</p>\r\n"
                    "<img src=\"missing.png\" alt=\"\">\r\n"
                    "</body></html>\r\n");
    QProcess *program = nullptr;
    ASSERT_FALSE(startAndWait({QStringLiteral("broken.html")}, &program).isEmpty()) << "no main window";
    const auto window = waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + path + QLatin1Char(']'));
    ASSERT_TRUE(window) << "broken.html did not open";
    ASSERT_TRUE(desktop->activate(window->id));

    // The check runs in a helper process a moment after the page opens; F8 from the top goes to the
    // first problem (line 4). A key typed after each jump lands on its line, and is saved.
    const auto lineOf = [&](const QByteArray &mark) {
        const QList<QByteArray> lines = readFile(path).value_or(QByteArray()).split('\n');
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(mark))
                return i + 1;
        return 0;
    };
    bool landed = false;
    for (int attempt = 0; attempt < 20 && !landed; ++attempt) {
        ASSERT_TRUE(desktop->keys(
            {QStringLiteral("ctrl+Home"), QStringLiteral("F8"), QStringLiteral("Q"), QStringLiteral("ctrl+s")}));
        landed = Within(2000, [&] { return lineOf("Q") != 0; }) && lineOf("Q") == 4;
        if (!landed) {
            // The check had not come yet (or came for the text with the key in it): the key is taken
            // away again (a save empties the Undo buffer, so not by Ctrl+Z) and the next try waits.
            ASSERT_TRUE(desktop->keys({QStringLiteral("BackSpace"), QStringLiteral("ctrl+s")}));
        }
    }
    ASSERT_TRUE(landed) << "F8 never reached the first problem";
    EXPECT_EQ(lineOf("Q"), 4);
    // F8 on to the next (line 6), Shift+F8 back to line 4.
    ASSERT_TRUE(desktop->keys({QStringLiteral("F8"), QStringLiteral("J"), QStringLiteral("shift+F8"),
                               QStringLiteral("K"), QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(Within(5000, [&] { return lineOf("K") != 0; }));
    EXPECT_EQ(lineOf("J"), 6);
    EXPECT_EQ(lineOf("K"), 4);

    ASSERT_TRUE(desktop->keys({QStringLiteral("alt+f"), QStringLiteral("x")}));
    EXPECT_TRUE(waitForExit(program));
}
