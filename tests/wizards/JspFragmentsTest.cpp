// The JSP menu: every fragment character for character with its caret or selection, directly and
// through the editor window's own menu, and the menu's shape.
#include "WizardFixture.h"
#include <Qsci/qscicommandset.h>

#include "markup/JspFragments.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace
{
// One menu item with what it must insert. The same rows feed the direct fragment test, the window
// menu test and the save test, so a row added to the table is covered by all three. The picture is
// written for an empty selection; what a selection changes is derived from it by Expected.
struct JspCase {
    const char *item; // the menu item's object name
    QString picture;  // the fragment inserted with nothing selected, "^" the caret, «» a selection
    // When false, the selected text is expected to be replaced and lost, and the picture holds
    // unchanged.
    bool wraps;       // a selection is kept just behind the caret
};

// Shared ending of the two database pictures. It starts by closing the Java string literal that
// each picture leaves open at its caret, and it adds nine line ends. It has to stay defined above
// the table, because objects in one source file are initialised in order of definition and the
// table's initialisers read it.
const QString QueryTail = QStringLiteral("\");\r\n"
                                         "Statement stmt=con.createStatement();\r\n"
                                         "String sql=\"\";\r\n"
                                         "ResultSet rs=stmt.executeQuery(sql);\r\n"
                                         "\r\n"
                                         "while(rs.next()){\r\n"
                                         "\t//process rs\r\n"
                                         "}\r\n"
                                         "con.close();\r\n");

// A picture holds either one "^" or one pair of «», since ReadPicture looks for the marks only
// when there is no caret, and Expected would put the selection behind each "^" it finds. The item
// names double as test names, so they must be unique and contain only letters, digits and
// underscores.
const JspCase JspCases[] = {
    // the caret and selection as the user sees them
    {"mnuJSPImport", QStringLiteral("<%@page import=\"^\"%>"), false},
    {"mnuJSPprintln", QStringLiteral("out.println(^);"), true},
    {"mnuJSPGet", QStringLiteral(".getAttribute(^)"), false},
    {"mnuJSPSet", QStringLiteral(".setAttribute(^);"), false},
    {"mnuJSPEncode", QStringLiteral("response.encodeURL(^)"), true},
    {"mnuJSPInclude", QStringLiteral("<%@include file=\"^\"%>"), true},
    {"mnuJSPCookieSet", QStringLiteral("\r\nCookie c=new Cookie(^);\r\nresponse.addCookie(c);\r\n"), false},
    {"mnuJSPCookieRead",
     QStringLiteral(
         "\r\nCookie[] ca=request.getCookies();\r\nfor(int i=0;i<ca.length;i++){\r\n\t«//process cookies»\r\n}\r\n"),
     false},
    {"mnuJSPFileRead",
     QStringLiteral("\r\nString filename=application.getRealPath(^);\r\n"
                    "BufferedReader fin=new BufferedReader(new FileReader(filename));\r\n"
                    "String buf=\"\";\r\n"
                    "while((buf=fin.readLine())!=null){\r\n"
                    "\t//process buf\r\n"
                    "}\r\n"
                    "fin.close();\r\n"),
     true},
    {"mnuJSPFileWrite",
     QStringLiteral("\r\nString filename=application.getRealPath(^);\r\n"
                    "BufferedWriter fout=new BufferedWriter(new FileWriter(filename));\r\n"
                    "//write data to file\r\n"
                    "fout.close();\r\n"),
     true},
    {"mnuJSPFileAppend",
     QStringLiteral("\r\nString filename=application.getRealPath(^);\r\n"
                    "BufferedWriter fout=new BufferedWriter(new FileWriter(filename,true));\r\n"
                    "//append data to file\r\n"
                    "fout.close();\r\n"),
     true},
    {"mnuJSPDatabaseRegistered",
     QStringLiteral("\r\nClass.forName(\"sun.jdbc.odbc.JdbcOdbcDriver\");\r\n"
                    "Connection con=DriverManager.getConnection(\"jdbc:odbc:^") +
         QueryTail,
     false},
    {"mnuJSPDatabaseUnregistered",
     QStringLiteral("\r\nClass.forName(\"sun.jdbc.odbc.JdbcOdbcDriver\");\r\n"
                    "Connection con=DriverManager.getConnection(\"jdbc:odbc:;\"\r\n"
                    "\t+ \"DRIVER=Microsoft Access Driver (*.mdb);\"\r\n"
                    "\t+ \"DBQ=^") +
         QueryTail,
     false},
    {"mnuJSPDatabaseFormat",
     QStringLiteral("\r\n<%!\r\n"
                    "private static String sqlFormat(String s){\r\n"
                    "\tStringBuffer sb = new StringBuffer(s.length()*2);\r\n"
                    "\tfor (int i=0;i<s.length();i++){\r\n"
                    "\t\tchar c = s.charAt(i);\r\n"
                    "\t\tif (c == '\\'') sb.append(c);\r\n"
                    "\t\tsb.append(c);\r\n"
                    "\t}\r\n"
                    "\treturn sb.toString();\r\n"
                    "}\r\n"
                    "%>\r\n^"),
     false},
    {"mnuJSPBeanUse", QStringLiteral("<jsp:useBean class=\"^\" id=\"\" scope=\"page\"/>"), false},
    {"mnuJSPBeanGet", QStringLiteral("<jsp:getProperty name=\"^\" property=\"\"/>"), false},
    {"mnuJSPBeanSet", QStringLiteral("<jsp:setProperty name=\"^\" property=\"\" value=\"\"/>"), false},
};

// GoogleTest finds this by argument type, so it has to sit in the same namespace as the struct.
// Without it a failing parameter would be shown as a dump of raw bytes.
void PrintTo(const JspCase &c, std::ostream *out)
{
    *out << c.item;
}

// Turns a row into the picture expected for a given selection. With "Name" selected,
// "out.println(^);" becomes "out.println(^Name);", while a row that does not wrap comes back as it
// stands. An empty selection leaves either kind unchanged.
QString Expected(const JspCase &c, const QString &selection)
{
    // A copy, because replace() edits the string in place and the row is const.
    QString picture = c.picture;
    return c.wraps ? picture.replace(QLatin1Char('^'), QLatin1Char('^') + selection) : picture;
}

// Writes a placement in the notation of the table, so text, caret and selection are checked in one
// string comparison.
QString PlacementPicture(const JspPlacement &p)
{
    QString text = p.text;
    if (p.selected == 0)
        return text.insert(p.caret, QLatin1Char('^'));
    // The closing mark goes in first, because inserting the opening one would shift the end
    // position. For "abcdef" with caret 3 and 2 selected, » goes in at 5 and « at 3, giving
    // "abc«de»f".
    return text.insert(p.caret + p.selected, QChar(0xBB)).insert(p.caret, QChar(0xAB));
}

// Needs no window or document, as the fragment functions are called with plain values.
class JspFragment_ : public ::testing::TestWithParam<JspCase>
{
};
// MarkupFixture already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class JspMenuItem : public MarkupFixture, public ::testing::WithParamInterface<JspCase>
{
};

// Names each case after its menu item instead of its index, so a single item can be picked with a
// test filter and reordering the table does not rename tests.
std::string CaseName(const ::testing::TestParamInfo<JspCase> &info)
{
    return info.param.item;
}
} // namespace

TEST_P(JspFragment_, PlacesTextAndCaretWithAndWithoutSelection)
{
    // The menu item's object name is the key for the lookup, so renaming an item breaks the match
    // here as well as in the menu.
    const JspFragment *fragment = JspFragmentFor(QLatin1String(GetParam().item));
    // Fatal on purpose, since the pointer is dereferenced in the next statements.
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(PlacementPicture(PlaceJspFragment(*fragment, QString())), Expected(GetParam(), QString()));
    EXPECT_EQ(PlacementPicture(PlaceJspFragment(*fragment, QStringLiteral("x"))),
              Expected(GetParam(), QStringLiteral("x")));
}
INSTANTIATE_TEST_SUITE_P(Jsp, JspFragment_, ::testing::ValuesIn(JspCases), CaseName);

// Through the window's own menu, mid-line, in upper-case tag mode: fragments never change case.
TEST_P(JspMenuItem, InsertsMidLineInTheWindowsTextBox)
{
    setLowercase(false);
    QAction *item = active()->action(QLatin1String(GetParam().item));
    ASSERT_NE(item, nullptr);

    // Text on both sides of the caret shows that the fragment goes in at the caret and leaves its
    // neighbours alone.
    setBox(QStringLiteral("ab^cd"));
    item->trigger();
    EXPECT_EQ(boxPicture(), QStringLiteral("ab") + Expected(GetParam(), QString()) + QStringLiteral("cd"));

    // setBox replaces the whole text, so nothing of the first insertion remains. For mnuJSPprintln
    // the result is "about.println(^Name);cd"; for an item that does not wrap, "Name" is gone.
    setBox(QString::fromUtf8("ab«Name»cd"));
    item->trigger();
    EXPECT_EQ(boxPicture(), QStringLiteral("ab") + Expected(GetParam(), QStringLiteral("Name")) + QStringLiteral("cd"));
}
INSTANTIATE_TEST_SUITE_P(Jsp, JspMenuItem, ::testing::ValuesIn(JspCases), CaseName);

using JspMenu = MarkupFixture;

TEST_F(JspMenu, HasItsItemsSubmenusAndShortcutsInOrder)
{
    // Stays null when no menu has the object name, which the assertion after the loop turns into a
    // clean failure before the title is read.
    QMenu *jsp = nullptr;
    for (QMenu *m : active()->menus())
        if (m->objectName() == QLatin1String("mnuJSP"))
            jsp = m;
    ASSERT_NE(jsp, nullptr);
    EXPECT_EQ(jsp->title(), QStringLiteral("&JSP"));

    QStringList seen;
    // A std::function rather than auto, because the lambda calls itself by name to descend into
    // submenus.
    std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu, const QString &path) {
        for (QAction *a : menu->actions()) {
            // One entry reads "path text|object name|shortcut", with the ampersands of the access
            // keys kept, so a changed access key fails too. An item without a shortcut ends in a
            // bare "|".
            seen << path + a->text() + QLatin1Char('|') + a->objectName() + QLatin1Char('|') + a->shortcut().toString();
            // The submenu's own entry is already listed, so a parent always comes directly before
            // its children.
            if (a->menu())
                walk(a->menu(), path + a->text() + QStringLiteral(" > "));
        }
    };
    walk(jsp, QString());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The lists are compared whole, so an added, missing or moved item fails.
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
    // The first element is spelled as a std::pair so that the list's type can be deduced; the
    // second converts to it.
    for (const auto &[item, lines] : {std::pair{"mnuJSPDatabaseRegistered", 10}, {"mnuJSPDatabaseUnregistered", 12}}) {
        // A lone caret means an empty text, so the line ends counted below come from this block
        // alone.
        setBox(QStringLiteral("^"));
        active()->action(QLatin1String(item))->trigger();
        // The registered block has two line ends before the shared tail and nine in it: 11, or 10
        // + 1. The unregistered one has four before it: 13, or 12 + 1.
        EXPECT_EQ(box->allText().count(QStringLiteral("\r\n")), lines + 1) << item; // and the leading line end
    }
}

// Every item used once at the end of a document, then saved: the file holds each fragment as
// listed, byte for byte, and the one CR LF that saving adds.
TEST_F(JspMenu, EveryItemUsedOnceIsSavedByteForByte)
{
    QString expected;
    for (const JspCase &c : JspCases) {
        // Most fragments leave the caret in their middle, so without this step the next one would
        // land inside the one before it.
        box->setSelStart(box->textLength());
        active()->action(QLatin1String(c.item))->trigger();
        // ReadPicture strips the caret or selection marks, which are notation and never reach the
        // document.
        expected += ReadPicture(c.picture).text;
    }
    SaveDocument(*program);
    // Compared as Latin-1 bytes, so a converted line end or a different encoding would show up.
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
