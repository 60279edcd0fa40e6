// SPDX-License-Identifier: GPL-3.0-or-later
// The JSP menu: every fragment character for character with its caret or selection through the
// editor window's own menu, and the menu's shape.
#include "insert/MarkupFixture.h"

#include "core/JspCases.h"

#include <Qsci/qscicommandset.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace
{
class JspMenuItem : public PageFixture, public ::testing::WithParamInterface<JspCase>
{
};

std::string CaseName(const ::testing::TestParamInfo<JspCase> &info)
{
    return info.param.item;
}
} // namespace

// Through the window's own menu, mid-line, in upper-case tag mode: fragments never change case.
TEST_P(JspMenuItem, InsertsMidLineInTheWindowsTextBox)
{
    setLowercase(false);
    QAction *item = active()->action(QLatin1String(GetParam().item));
    ASSERT_NE(item, nullptr);

    setBox(QStringLiteral("ab^cd"));
    item->trigger();
    EXPECT_EQ(boxPicture(), QStringLiteral("ab") + Expected(GetParam(), QString()) + QStringLiteral("cd"));

    setBox(QString::fromUtf8("ab«Name»cd"));
    item->trigger();
    EXPECT_EQ(boxPicture(), QStringLiteral("ab") + Expected(GetParam(), QStringLiteral("Name")) + QStringLiteral("cd"));
}
INSTANTIATE_TEST_SUITE_P(Jsp, JspMenuItem, ::testing::ValuesIn(JspCases), CaseName);

using JspMenu = PageFixture;

TEST_F(JspMenu, HasItsItemsSubmenusAndShortcutsInOrder)
{
    QMenu *jsp = nullptr;
    for (QMenu *m : active()->menus())
        if (m->objectName() == QLatin1String("mnuJSP"))
            jsp = m;
    ASSERT_NE(jsp, nullptr);
    EXPECT_EQ(jsp->title(), QStringLiteral("&JSP"));

    QStringList seen;
    std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu, const QString &path) {
        for (QAction *a : menu->actions()) {
            seen << path + a->text() + QLatin1Char('|') + a->objectName() + QLatin1Char('|') + a->shortcut().toString();
            if (a->menu())
                walk(a->menu(), path + a->text() + QStringLiteral(" > "));
        }
    };
    walk(jsp, QString());
    EXPECT_EQ(seen, (QStringList{
                        "I&mport Package|mnuJSPImport|Ctrl+M",
                        "out.&println()|mnuJSPprintln|Ctrl+P",
                        ".&getAttribute()|mnuJSPGet|Ctrl+G",
                        ".se&tAttribute()|mnuJSPSet|Ctrl+T",
                        "response.&encodeURL()|mnuJSPEncode|Ctrl+E",
                        "&Include Page|mnuJSPInclude|",
                        "&Cookies|mnuJSPCookie|",
                        "&Cookies > &Set Cookie|mnuJSPCookieSet|",
                        "&Cookies > &Read Cookies|mnuJSPCookieRead|",
                        "&File I/O|mnuJSPFile|",
                        "&File I/O > &Read|mnuJSPFileRead|",
                        "&File I/O > &Write|mnuJSPFileWrite|",
                        "&File I/O > &Append|mnuJSPFileAppend|",
                        "&Database Access/SQL|mnuJSPDatabase|",
                        "&Database Access/SQL > &Registered ODBC|mnuJSPDatabaseRegistered|",
                        "&Database Access/SQL > &Unregistered ODBC|mnuJSPDatabaseUnregistered|",
                        "&Database Access/SQL > &Format String for SQL|mnuJSPDatabaseFormat|",
                        "Java&Beans|mnuJSPBean|",
                        "Java&Beans > &useBean|mnuJSPBeanUse|",
                        "Java&Beans > &getProperty|mnuJSPBeanGet|",
                        "Java&Beans > &setProperty|mnuJSPBeanSet|",
                    }));
}

// The two database blocks are 10 and 12 lines long; the caret lands where the data source is typed.
TEST_F(JspMenu, DatabaseBlocksHaveTheirLineCounts)
{
    for (const auto &[item, lines] : {std::pair{"mnuJSPDatabaseRegistered", 10}, {"mnuJSPDatabaseUnregistered", 12}}) {
        setBox(QStringLiteral("^"));
        active()->action(QLatin1String(item))->trigger();
        EXPECT_EQ(box->allText().count(QStringLiteral("\r\n")), lines + 1) << item; // and the leading line end
    }
}

// Every item used once at the end of a document, then saved: the file holds each fragment as
// listed, byte for byte, and the one CR LF that saving adds.
TEST_F(JspMenu, EveryItemUsedOnceIsSavedByteForByte)
{
    QString expected;
    for (const JspCase &c : JspCases) {
        box->setSelStart(box->textLength());
        active()->action(QLatin1String(c.item))->trigger();
        expected += ReadPicture(c.picture).text;
    }
    SaveDocument(*program);
    EXPECT_EQ(readFile(path), (expected + QStringLiteral("\r\n")).toLatin1());
}

// The menu's shortcuts belong to the menu: the text box runs none of its own commands on them
// (Ctrl+T would transpose lines there).
TEST_F(JspMenu, TextBoxLeavesTheMenuShortcutsAlone)
{
    // QScintilla binds some of these keys to commands of its own (Ctrl+T transposes lines);
    // none may stay bound, or the text box would take the key before the menu does.
    for (const Qt::Key key : {Qt::Key_M, Qt::Key_P, Qt::Key_G, Qt::Key_T, Qt::Key_E})
        EXPECT_EQ(box->standardCommands()->boundTo(QKeyCombination(Qt::CTRL, key).toCombined()), nullptr)
            << QKeySequence(Qt::CTRL | key).toString().toStdString();
}
