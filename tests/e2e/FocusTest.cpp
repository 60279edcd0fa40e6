// SPDX-License-Identifier: GPL-3.0-or-later
// Keys go to the window on screen: type in one document, switch to the other with Ctrl+Tab, and
// type at once and again after the first document's preview has been updated behind it.
#include "e2e/Session.h"

#include <QThread>

namespace
{
class Focus : public Session
{
};
} // namespace

TEST_F(Focus, KeysAfterCtrlTabGoToTheDocumentOnScreen)
{
    const QString a = page(QStringLiteral("a.html"));
    const QString b = page(QStringLiteral("b.html"));
    writeFile(a, "<p>A</p>\r\n");
    writeFile(b, "<p>B</p>\r\n");
    QProcess *program = nullptr;
    ASSERT_FALSE(startAndWait({QStringLiteral("a.html")}, &program).isEmpty()) << "no main window";
    ASSERT_TRUE(waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + a + QLatin1Char(']')));
    QProcess *second = start({QStringLiteral("b.html")});
    ASSERT_TRUE(waitForExit(second)) << "the second start did not end";
    const auto onB = waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + b + QLatin1Char(']'));
    ASSERT_TRUE(onB) << "b.html did not open";
    ASSERT_TRUE(desktop->activate(onB->id));

    // Typed into b, whose preview then updates two seconds later, behind a.
    ASSERT_TRUE(desktop->keys({QStringLiteral("b"), QStringLiteral("1")}));
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+Tab")}));
    ASSERT_TRUE(waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + a + QLatin1Char(']'), 5000))
        << "Ctrl+Tab did not bring a.html to the front";
    ASSERT_TRUE(desktop->keys({QStringLiteral("a"), QStringLiteral("1")}));
    QThread::msleep(3000);
    EXPECT_TRUE(waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + a + QStringLiteral("*]"), 2000))
        << "a.html is not the window on screen three seconds later";
    ASSERT_TRUE(desktop->keys({QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(Within(5000, [&] { return readFile(a) == QByteArray("a1a2<p>A</p>\r\n"); }))
        << "a.html holds " << Visible(readFile(a).value_or("(none)")).toStdString();

    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+Tab")}));
    ASSERT_TRUE(waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + b + QStringLiteral("*]"), 5000));
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(Within(5000, [&] { return readFile(b) == QByteArray("b1<p>B</p>\r\n"); }))
        << "b.html holds " << Visible(readFile(b).value_or("(none)")).toStdString();

    ASSERT_TRUE(desktop->keys({QStringLiteral("alt+f"), QStringLiteral("x")}));
    EXPECT_TRUE(waitForExit(program));
}
