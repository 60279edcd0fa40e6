// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/generate/JspFragments.h"

#include <QHash>
#include <QStringList>

namespace
{
// A block starts on a line of its own behind other text, and every line of it ends with CR LF.
QString Block(const QStringList &lines)
{
    // The line breaks count towards a fragment's length, two characters each, so the counts back
    // from the end in Fragments() include them.
    return QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Makes a fragment that replaces the selection and leaves the caret back characters before its
// end. For the import directive, 3 steps back over "%> and lands between the two quotes. The count
// is tied to the text: changing anything behind the caret position means changing back as well.
JspFragment Fixed(const QString &text, int back)
{
    return {text, QString(), JspCaret::BackFromEnd, back, 0};
}
// Makes a fragment that goes around the selection. The caret position follows from the prefix's
// length when it is placed, so there is no count to maintain and either part can change freely.
JspFragment Wrap(const QString &prefix, const QString &suffix)
{
    return {prefix, suffix, JspCaret::BeforeSelection, 0, 0};
}

// The file fragments wrap the selection as the file's name; the rest of their block follows it.
QString FileRest(const QStringList &lines)
{
    // The ");" closes the getRealPath call that FilePrefix leaves open, and the line break Block
    // puts first then ends that statement's line.
    return QStringLiteral(");") + Block(lines);
}
// Carries its own leading line break because it does not go through Block. It ends at the open
// parenthesis, so the caret lands where the file name argument belongs.
const QString FilePrefix = QStringLiteral("\r\nString filename=application.getRealPath(");

QStringList QueryLines()
{
    return {QStringLiteral("Statement stmt=con.createStatement();"),
            QStringLiteral("String sql=\"\";"),
            QStringLiteral("ResultSet rs=stmt.executeQuery(sql);"),
            QString(),
            QStringLiteral("while(rs.next()){"),
            QStringLiteral("\t//process rs"),
            QStringLiteral("}"),
            QStringLiteral("con.close();")};
}
const QString LoadDriver = QStringLiteral("Class.forName(\"sun.jdbc.odbc.JdbcOdbcDriver\");");
// Both database fragments leave the caret just before the "); that closes the connection text.
const int BackToConnection = 151;

// Builds the whole table, keyed by menu item name. The counts were taken from the literal texts.
// In the cookie reading block, the last line break, the brace and the line break before it take 5
// characters and "//process cookies" takes 17, so going 22 back and selecting 17 covers exactly
// that placeholder. In the cookie setting block, 28 is the last line with its line end (24), the
// line break before it (2) and the ");" of the constructor call (2).
QHash<QString, JspFragment> Fragments()
{
    return {
        {QStringLiteral("mnuJSPImport"), Fixed(QStringLiteral("<%@page import=\"\"%>"), 3)},
        {QStringLiteral("mnuJSPprintln"), Wrap(QStringLiteral("out.println("), QStringLiteral(");"))},
        {QStringLiteral("mnuJSPGet"), Fixed(QStringLiteral(".getAttribute()"), 1)},
        {QStringLiteral("mnuJSPSet"), Fixed(QStringLiteral(".setAttribute();"), 2)},
        {QStringLiteral("mnuJSPEncode"), Wrap(QStringLiteral("response.encodeURL("), QStringLiteral(")"))},
        {QStringLiteral("mnuJSPInclude"), Wrap(QStringLiteral("<%@include file=\""), QStringLiteral("\"%>"))},
        {QStringLiteral("mnuJSPCookieSet"),
         Fixed(Block({QStringLiteral("Cookie c=new Cookie();"), QStringLiteral("response.addCookie(c);")}), 28)},
        {QStringLiteral("mnuJSPCookieRead"),
         {Block({QStringLiteral("Cookie[] ca=request.getCookies();"), QStringLiteral("for(int i=0;i<ca.length;i++){"),
                 QStringLiteral("\t//process cookies"), QStringLiteral("}")}),
          QString(), JspCaret::SelectBack, 22, 17}},
        {QStringLiteral("mnuJSPFileRead"),
         Wrap(FilePrefix,
              FileRest({QStringLiteral("BufferedReader fin=new BufferedReader(new FileReader(filename));"),
                        QStringLiteral("String buf=\"\";"), QStringLiteral("while((buf=fin.readLine())!=null){"),
                        QStringLiteral("\t//process buf"), QStringLiteral("}"), QStringLiteral("fin.close();")}))},
        {QStringLiteral("mnuJSPFileWrite"),
         Wrap(FilePrefix, FileRest({QStringLiteral("BufferedWriter fout=new BufferedWriter(new FileWriter(filename));"),
                                    QStringLiteral("//write data to file"), QStringLiteral("fout.close();")}))},
        {QStringLiteral("mnuJSPFileAppend"),
         Wrap(FilePrefix,
              FileRest({QStringLiteral("BufferedWriter fout=new BufferedWriter(new FileWriter(filename,true));"),
                        QStringLiteral("//append data to file"), QStringLiteral("fout.close();")}))},
        {QStringLiteral("mnuJSPDatabaseRegistered"),
         Fixed(Block(QStringList{LoadDriver,
                                 QStringLiteral("Connection con=DriverManager.getConnection(\"jdbc:odbc:\");")} +
                     QueryLines()),
               BackToConnection)},
        {QStringLiteral("mnuJSPDatabaseUnregistered"),
         Fixed(
             Block(QStringList{LoadDriver, QStringLiteral("Connection con=DriverManager.getConnection(\"jdbc:odbc:;\""),
                               QStringLiteral("\t+ \"DRIVER=Microsoft Access Driver (*.mdb);\""),
                               QStringLiteral("\t+ \"DBQ=\");")} +
                   QueryLines()),
             BackToConnection)},
        {QStringLiteral("mnuJSPDatabaseFormat"),
         {Block({QStringLiteral("<%!"), QStringLiteral("private static String sqlFormat(String s){"),
                 QStringLiteral("\tStringBuffer sb = new StringBuffer(s.length()*2);"),
                 QStringLiteral("\tfor (int i=0;i<s.length();i++){"), QStringLiteral("\t\tchar c = s.charAt(i);"),
                 QStringLiteral("\t\tif (c == '\\'') sb.append(c);"), QStringLiteral("\t\tsb.append(c);"),
                 QStringLiteral("\t}"), QStringLiteral("\treturn sb.toString();"), QStringLiteral("}"),
                 QStringLiteral("%>")}),
          QString(), JspCaret::AtEnd, 0, 0}},
        {QStringLiteral("mnuJSPBeanUse"),
         Fixed(QStringLiteral("<jsp:useBean class=\"\" id=\"\" scope=\"page\"/>"), 22)},
        {QStringLiteral("mnuJSPBeanGet"), Fixed(QStringLiteral("<jsp:getProperty name=\"\" property=\"\"/>"), 15)},
        {QStringLiteral("mnuJSPBeanSet"),
         Fixed(QStringLiteral("<jsp:setProperty name=\"\" property=\"\" value=\"\"/>"), 24)},
    };
}
} // namespace

const JspFragment *JspFragmentFor(const QString &menuName)
{
    // Built on the first call and not changed afterwards, so the pointers handed out stay valid
    // until the program ends.
    static const QHash<QString, JspFragment> fragments = Fragments();
    const auto it = fragments.constFind(menuName);
    // The address is that of the entry inside the static table; the caller does not own it and
    // must not delete it.
    return it == fragments.constEnd() ? nullptr : &it.value();
}

// Turns a fragment into the text to insert and a caret offset counted from the start of that text.
// The selection's text survives only in a wrapping fragment; the other kinds replace it. The count
// back must not exceed the prefix's length, since the offset is not clamped.
JspPlacement PlaceJspFragment(const JspFragment &fragment, const QString &selection)
{
    // With "x" selected, the println fragment gives "out.println(x);" and caret 12, the length of
    // the prefix. An empty selection leaves the caret between the parentheses.
    if (fragment.caret == JspCaret::BeforeSelection)
        return {fragment.prefix + selection + fragment.suffix, int(fragment.prefix.size()), 0};
    const int end = int(fragment.prefix.size());
    switch (fragment.caret) {
    case JspCaret::BackFromEnd:
        // The import directive has 19 characters, so a count of 3 gives offset 16, just behind the
        // opening quote.
        return {fragment.prefix, end - fragment.back, 0};
    case JspCaret::SelectBack:
        // The caret offset is the start of the placeholder, and the selection runs forward from
        // there.
        return {fragment.prefix, end - fragment.back, fragment.select};
    default:
        return {fragment.prefix, end, 0};
    }
}
