// SPDX-License-Identifier: GPL-3.0-or-later
// Help while writing markup, typed into the program's window on screen: an element name taken
// from the list, its end tag written on ">", Enter indenting inside it, an entity from the list,
// and Ctrl+Z taking back only an end tag written for the user.
#include "e2e/Session.h"

namespace
{
class MarkupHelp : public Session
{
};
} // namespace

TEST_F(MarkupHelp, TagsClosedNamesCompletedAndIndented)
{
    const QString path = page(QStringLiteral("help.html"));
    writeFile(path, "<!-- e2e -->\r\n");
    QProcess *program = nullptr;
    ASSERT_FALSE(startAndWait({QStringLiteral("help.html")}, &program).isEmpty()) << "no main window";
    const auto window = waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + path + QLatin1Char(']'));
    ASSERT_TRUE(window) << "help.html did not open";
    ASSERT_TRUE(desktop->activate(window->id));

    // "<sec" and Enter take "section" from the list; ">" writes its end tag; Enter opens a line
    // inside it, one step in.
    ASSERT_TRUE(desktop->keys({QStringLiteral("less"), QStringLiteral("s"), QStringLiteral("e"), QStringLiteral("c"),
                               QStringLiteral("Return"), QStringLiteral("greater"), QStringLiteral("Return")}));
    // "<p>" and an entity from the list.
    ASSERT_TRUE(desktop->keys({QStringLiteral("less"), QStringLiteral("p"), QStringLiteral("greater"),
                               QStringLiteral("ampersand"), QStringLiteral("e"), QStringLiteral("a"),
                               QStringLiteral("c"), QStringLiteral("Return")}));
    // At the end of the page "<b>" and Ctrl+Z: only the end tag goes.
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+End"), QStringLiteral("less"), QStringLiteral("b"),
                               QStringLiteral("greater"), QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")}));
    const QByteArray expected = "<section>\r\n\t<p>&eacute;</p>\r\n</section><!-- e2e --><b>\r\n";
    EXPECT_TRUE(Within(10000, [&] { return readFile(path) == expected; }))
        << "help.html holds " << Visible(readFile(path).value_or("(none)")).toStdString();

    ASSERT_TRUE(desktop->keys({QStringLiteral("alt+f"), QStringLiteral("x")}));
    EXPECT_TRUE(waitForExit(program));
}
