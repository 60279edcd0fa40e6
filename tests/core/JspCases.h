// SPDX-License-Identifier: GPL-3.0-or-later
// Every JSP fragment as a picture, shared by the tests of the fragments and of the JSP menu: "^"
// marks the caret, "«" and "»" a selection.
#pragma once

#include <QString>

#include <ostream>

namespace
{
// Holds the expected text of each fragment as a table of pictures, and works out from a row what
// the editor should show once the fragment is inserted. A test takes a row from JspCases and
// passes it to Expected with the text that was selected beforehand, which gives the picture to
// compare with. Everything sits in an unnamed namespace, so each source file that includes this
// header gets its own copy.
struct JspCase {
    const char *item; // the menu item's object name
    QString picture;  // the fragment inserted with nothing selected, "^" the caret, «» a selection
    bool wraps;       // a selection is kept just behind the caret
};

// The common end of the two database connection pictures. It starts by closing the string literal
// and the getConnection call that those pictures leave open at the caret, so it makes sense only
// straight after them. It has to stay above JspCases, whose rows are built from it when the
// program starts.
const QString QueryTail = QStringLiteral("\");\r\n"
                                         "Statement stmt=con.createStatement();\r\n"
                                         "String sql=\"\";\r\n"
                                         "ResultSet rs=stmt.executeQuery(sql);\r\n"
                                         "\r\n"
                                         "while(rs.next()){\r\n"
                                         "\t//process rs\r\n"
                                         "}\r\n"
                                         "con.close();\r\n");

// A row with wraps set needs a "^" in its picture, because that is where Expected puts the
// selection. The cookie reading row marks a selection with «» and has no "^", so its wraps must
// stay false: with true, the selected text would silently be missing from the expected picture.
// Line ends are written as CR LF throughout, and a new row must do the same to match its
// neighbours.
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

// GoogleTest finds this by argument-dependent lookup and prints the item name for a row in place
// of a dump of its bytes. For that it must stay in the same namespace as JspCase. The maybe_unused
// attribute keeps the compiler quiet in a source file that includes the header without using the
// function.
[[maybe_unused]] void PrintTo(const JspCase &c, std::ostream *out)
{
    *out << c.item;
}

// With wraps set, the selection goes in right behind the caret mark: "out.println(^);" with "x"
// selected becomes "out.println(^x);". With an empty selection the picture stays as it is. Without
// wraps the selection is left out, as the fragment takes its place.
[[maybe_unused]] QString Expected(const JspCase &c, const QString &selection)
{
    // A copy, since replace changes the string in place and the table row is const.
    QString picture = c.picture;
    return c.wraps ? picture.replace(QLatin1Char('^'), QLatin1Char('^') + selection) : picture;
}
} // namespace
