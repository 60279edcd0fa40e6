// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/FileKinds.h"

#include <QStringList>

namespace
{
using K = ServerPageKind;

// The Open dialog's endings come first, in the order it lists them.
const FileKind Kinds[] = {
    // ending  page  server  ssiOnEveryPage  servedAsHtml  includable  offeredToOpen
    {"htm", true, K::None, true, false, true, true},
    {"html", true, K::None, true, false, true, true},
    {"asp", true, K::Asp, false, true, true, true},
    {"jsp", true, K::Jsp, false, true, true, true},
    {"shtml", true, K::Ssi, false, true, true, true},
    {"phtml", true, K::None, false, true, true, true},
    {"shtm", true, K::Ssi, false, true, true, false},
    {"stm", true, K::Ssi, false, true, true, false},
    {"jspf", true, K::Jsp, false, true, true, false},
    {"php", true, K::None, false, true, true, false},
    // Served as the MIME database says, as XHTML.
    {"xhtml", true, K::None, false, false, true, false},
    // Text an include may put in a page.
    {"inc", false, K::None, false, false, true, false},
    {"ssi", false, K::None, false, false, true, false},
    {"txt", false, K::None, false, false, true, false},
    {"css", false, K::None, false, false, true, false, true},
    {"js", false, K::None, false, false, true, false, false, true},
    // ending  page  server  ssiOnEveryPage  servedAsHtml  includable  offeredToOpen  styleSheet  script  image
    {"gif", false, K::None, false, false, false, false, false, false, true},
    {"jpg", false, K::None, false, false, false, false, false, false, true},
    {"jpeg", false, K::None, false, false, false, false, false, false, true},
    {"png", false, K::None, false, false, false, false, false, false, true},
    {"webp", false, K::None, false, false, false, false, false, false, true},
    {"svg", false, K::None, false, false, false, false, false, false, true},
    {"bmp", false, K::None, false, false, false, false, false, false, true},
    {"ico", false, K::None, false, false, false, false, false, false, true},
    {"avif", false, K::None, false, false, false, false, false, false, true},
};

// The name's ending after its last dot; empty when the name has none (a dot that starts the name,
// as in ".htaccess", begins no ending).
QString EndingOf(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // Without a slash, slash is -1, so the test below refuses a dot at index 0, just as it refuses
    // one right behind a slash. In "a.b/c" the dot lies before the slash: it belongs to the folder
    // and gives no ending.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1)
        return QString();
    // "INDEX.HTM" gives "htm", since the table holds lower case. A name that ends in its dot gives
    // the empty text, as a name without an ending does.
    return fileName.mid(dot + 1).toLower();
}
} // namespace

// Looks the ending up in the table from its top. The row returned belongs to the table, so callers
// may keep the pointer and must not delete it.
const FileKind *FileKindOf(const QString &fileName)
{
    const QString ending = EndingOf(fileName);
    if (ending.isEmpty())
        return nullptr;
    for (const FileKind &kind : Kinds)
        if (ending == QLatin1String(kind.ending))
            return &kind;
    return nullptr;
}

namespace
{
// The yes-or-no questions below differ only in the column they pass. An ending that the table does
// not hold answers no to each of them.
bool Has(const QString &fileName, bool FileKind::*column)
{
    const FileKind *kind = FileKindOf(fileName);
    return kind && kind->*column;
}
} // namespace

bool IsPageFile(const QString &fileName)
{
    return Has(fileName, &FileKind::page);
}

bool IsCheckedFile(const QString &fileName)
{
    // Only the part behind the last slash is searched, so a dot in a folder's name does not count:
    // "/a.b/README" is checked. ".htaccess" has a dot but no ending, so it is neither dotless nor
    // a page and is not checked.
    return !fileName.section(QLatin1Char('/'), -1).contains(QLatin1Char('.')) || IsPageFile(fileName);
}

bool IsIncludableFile(const QString &fileName)
{
    return Has(fileName, &FileKind::includable);
}

bool IsServedAsHtml(const QString &fileName)
{
    return Has(fileName, &FileKind::servedAsHtml);
}

bool IsImageFile(const QString &fileName)
{
    return Has(fileName, &FileKind::image);
}

bool IsStyleSheetFile(const QString &fileName)
{
    return Has(fileName, &FileKind::styleSheet);
}

bool IsScriptFile(const QString &fileName)
{
    return Has(fileName, &FileKind::script);
}

ServerPageKind ServerPageKindOf(const QString &fileName, bool processOn, bool everyPage)
{
    const FileKind *kind = FileKindOf(fileName);
    // This comes first, so that everyPage has no effect while processOn is off.
    if (!processOn || !kind)
        return ServerPageKind::None;
    // Only the rows that carry the flag change here: "index.html" is Ssi with everyPage and None
    // without it, while "a.jsp" goes on to its own column and stays Jsp.
    if (everyPage && kind->ssiOnEveryPage)
        return ServerPageKind::Ssi;
    return kind->server;
}

QString OpenDialogFilter()
{
    QStringList patterns;
    // The patterns keep the order of the table, so moving a row moves its pattern in the dialog
    // too: "*.htm *.html *.asp" and so on.
    for (const FileKind &kind : Kinds)
        if (kind.offeredToOpen)
            patterns << QStringLiteral("*.") + QLatin1String(kind.ending);
    return QStringLiteral("Web Page Files (%1);;All Files (*);;Style Sheets (*.css);;Scripts (*.js)")
        .arg(patterns.join(QLatin1Char(' ')));
}
