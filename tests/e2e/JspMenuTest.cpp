// SPDX-License-Identifier: GPL-3.0-or-later
// Every item of the JSP menu used once from the keyboard in a fresh page, the page saved, and the
// file's bytes compared with the fragments the menu stands for, each followed by the line break
// the user typed after it.
#include "e2e/Session.h"

#include "core/generate/JspFragments.h"
#include "core/html/MarkupContext.h"

#include <algorithm>

namespace
{
class JspMenu : public Session
{
};

struct Item {
    QStringList keys; // after alt+j
    const char *name; // the menu item, naming its fragment
};

const Item Items[] = {
    {{"m"}, "mnuJSPImport"},
    {{"p"}, "mnuJSPprintln"},
    {{"g"}, "mnuJSPGet"},
    {{"t"}, "mnuJSPSet"},
    {{"e"}, "mnuJSPEncode"},
    {{"i"}, "mnuJSPInclude"},
    {{"c", "s"}, "mnuJSPCookieSet"},
    {{"c", "r"}, "mnuJSPCookieRead"},
    {{"f", "r"}, "mnuJSPFileRead"},
    {{"f", "w"}, "mnuJSPFileWrite"},
    {{"f", "a"}, "mnuJSPFileAppend"},
    {{"d", "r"}, "mnuJSPDatabaseRegistered"},
    {{"d", "u"}, "mnuJSPDatabaseUnregistered"},
    {{"d", "f"}, "mnuJSPDatabaseFormat"},
    {{"b", "u"}, "mnuJSPBeanUse"},
    {{"b", "g"}, "mnuJSPBeanGet"},
    {{"b", "s"}, "mnuJSPBeanSet"},
};
} // namespace

TEST_F(JspMenu, EveryItemOnceThenSavedByteForByte)
{
    const QString path = page(QStringLiteral("page.jsp"));
    writeFile(path, "");
    QProcess *program = nullptr;
    ASSERT_FALSE(startAndWait({QStringLiteral("page.jsp")}, &program).isEmpty()) << "no main window";
    const auto main = waitForWindow(program->processId(), QStringLiteral("Tagsmith - [") + path + QLatin1Char(']'));
    ASSERT_TRUE(main) << "the page did not open";

    const QStringList withoutMenus = desktop->windowIds(QStringLiteral("tagsmith"));
    const auto menuOpen = [&] {
        const QStringList now = desktop->windowIds(QStringLiteral("tagsmith"));
        return std::any_of(now.begin(), now.end(), [&](const QString &id) { return !withoutMenus.contains(id); });
    };
    QByteArray expected;
    for (const Item &item : Items) {
        const JspFragment *fragment = JspFragmentFor(QLatin1String(item.name));
        ASSERT_NE(fragment, nullptr) << item.name;
        expected += PlaceJspFragment(*fragment, QString()).text.toLatin1();
        // Enter keeps the indentation of the fragment's last line.
        expected += "\r\n" + MarkupContext::NewLineAt(expected.sliced(expected.lastIndexOf('\n') + 1), {}).indent;
        log(QStringLiteral("JSP item %1").arg(QLatin1String(item.name)));
        ASSERT_TRUE(desktop->activate(main->id));
        ASSERT_TRUE(desktop->keys({QStringLiteral("alt+j")}));
        ASSERT_TRUE(Within(10000, menuOpen)) << "the JSP menu did not open for " << item.name;
        for (const QString &key : item.keys)
            ASSERT_TRUE(desktop->keys({key}));
        // The program carries out the item, then lets go of the keyboard. Keys typed before that
        // go to the closed menu and are lost, which a slow build makes likely.
        ASSERT_TRUE(Within(10000, [&] { return !menuOpen() && !desktop->keyboardHeld(); }))
            << "the menu stayed open after " << item.name;
        // Past whatever the fragment left selected, onto a line of its own for the next one.
        ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+End"), QStringLiteral("Return")}));
    }
    ASSERT_TRUE(desktop->keys({QStringLiteral("ctrl+s")}));
    EXPECT_TRUE(Within(10000, [&] { return readFile(path) == expected + "\r\n"; }))
        << "saved file:\n"
        << Visible(readFile(path).value_or("(none)")).toStdString() << "\nexpected:\n"
        << Visible(expected + "\r\n").toStdString();
}
