// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/server/SiteAddress.h"

#include "core/files/FileKinds.h"
#include "core/generate/LinkPath.h"
#include "core/server/SiteRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace
{
// Finds quoted addresses in a page's markup and turns them into file paths, folders to offer as a
// site, or text to insert. One shared pattern feeds both the scan of a whole text and the lookup
// at a byte offset, and a match becomes a NamedAddress with its query cut off and its byte range
// kept. SiteFileOf resolves such an address against the page's folder or root, while OfferedSite
// searches a list of them for one that a higher folder holds. Containment is judged on path text,
// so root and boundaries must arrive clean and absolute.
const QRegularExpression &NamedPattern()
{
    static const QRegularExpression named(
        QStringLiteral("(?:\\b(href|src|action|virtual|file|page))\\s*=\\s*(\"([^\"\\r\\n]*)\"|'([^'\\r\\n]*)')"),
        QRegularExpression::CaseInsensitiveOption);
    return named;
}

// The address a match of NamedPattern names, its bytes from lineStart (where line begins).
NamedAddress AddressOf(const QRegularExpressionMatch &m, const QString &line, qsizetype lineStart)
{
    // A group that took no part in the match starts at -1, while an empty "" still has a start, so
    // the start tells which quote style matched.
    const int group = m.capturedStart(3) >= 0 ? 3 : 4;
    NamedAddress address;
    // Match positions count UTF-16 units, but callers work in bytes, so the text before the value
    // is encoded again to measure it. In `é href="a"` the value is at unit 8 but byte 9.
    address.start = lineStart + line.left(m.capturedStart(group)).toUtf8().size();
    // The end comes from the full capture, before the cut and trim below, so a caret inside the
    // query still falls within the address.
    address.end = address.start + m.captured(group).toUtf8().size();
    QString value = m.captured(group);
    static const QRegularExpression tail(QStringLiteral("[?#]"));
    // "a.html?x=1#top" becomes "a.html". A bare "#top" becomes empty, which both callers treat as
    // no address.
    if (const qsizetype cut = value.indexOf(tail); cut >= 0)
        value.truncate(cut);
    address.value = value.trimmed();
    address.fromPage = m.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) == 0 &&
                       line.left(m.capturedStart(0)).contains(QLatin1String("#include"));
    return address;
}

} // namespace

QString ShownFolder(const QString &folder)
{
    const QString home = QDir::homePath();
    // With "/" as home, cutting its length would turn "/srv" into "~srv", so such a home is not
    // abbreviated.
    if (PathInside(folder, home) && home != QLatin1String("/"))
        return QStringLiteral("~") + folder.mid(home.size());
    return QDir::toNativeSeparators(folder);
}

QList<NamedAddress> NamedAddresses(const QByteArray &utf8, int limit)
{
    QList<NamedAddress> addresses;
    const QString text = QString::fromUtf8(utf8);
    // The limit counts addresses kept, not matches, since empty values are skipped without being
    // added.
    for (auto it = NamedPattern().globalMatch(text); it.hasNext() && addresses.size() < limit;) {
        NamedAddress a = AddressOf(it.next(), text, 0);
        if (!a.value.isEmpty())
            addresses.append(a);
    }
    return addresses;
}

std::optional<SiteOffer> OfferedSite(const QList<NamedAddress> &addresses, const QString &pageFolder,
                                     const std::optional<QString> &root, const QStringList &boundaries)
{
    const QString folder = QDir::cleanPath(pageFolder);
    if (folder.isEmpty())
        return std::nullopt;
    // Without a root, the page's own folder is what an address has to leave before a wider site is
    // worth offering.
    const QString top = root.value_or(folder);
    for (const NamedAddress &a : addresses) {
        const QString value = QUrl::fromPercentEncoding(a.value.toUtf8());
        // This must come before the "/" test, which "//host/x" would also pass. A fromPage address
        // is bound to the page's folder, so a wider site would not help it.
        if (value.startsWith(QLatin1String("//")) || a.fromPage)
            continue;
        if (value.startsWith(QLatin1Char('/'))) {
            if (std::optional<QString> holder = SiteHolding(value, top, boundaries))
                return SiteOffer{value, *holder};
            continue;
        }
        if (!value.startsWith(QLatin1String("..")))
            continue;
        // A ".." path that climbs out of the root: the folder it climbs to holds page and file.
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + value);
        // Nothing is offered for a path the root already holds, a file that does not exist, or one
        // with a hidden name anywhere in its path.
        if (PathInside(path, top) || !QFileInfo::exists(path) || HiddenBelow(path, QStringLiteral("/")))
            continue;
        // Climbs from the target's folder until it also holds the page. For a page in
        // /w/site/pages naming "../../inc/h.html", the target is /w/inc/h.html and the climb goes
        // from /w/inc to /w.
        QString common = QFileInfo(path).path();
        while (!PathInside(folder, common) && common != QLatin1String("/"))
            common = QFileInfo(common).path();
        if (!IsBoundaryOrAbove(common, boundaries))
            return SiteOffer{value, common};
    }
    return std::nullopt;
}

QString RootDescription(const QString &pageFolder, const QStringList &boundaries, const QStringList &sites)
{
    const std::optional<QString> root = PageRoot(pageFolder, boundaries, sites);
    if (!root)
        return QStringLiteral("No site root: the page's folder holds more than a site, so only the files beside "
                              "it load");
    QString why;
    // Follows PageRoot's own precedence: an open site wins, and otherwise a root that differs from
    // the page's folder can only have come from a marker higher up.
    if (OpenSiteOf(pageFolder, sites))
        why = QStringLiteral("the open site");
    else if (*root != QDir::cleanPath(pageFolder))
        why = QStringLiteral("the highest folder with a server's marker: .htaccess, WEB-INF or an index page");
    else
        why = QStringLiteral("the page's own folder");
    return QStringLiteral("Site root: ") + ShownFolder(*root) + QStringLiteral(" (") + why + QLatin1Char(')');
}

std::optional<NamedAddress> AddressAt(const QByteArray &utf8, qsizetype offset)
{
    // An offset equal to the size is valid: it is the caret at the end of the text.
    if (offset < 0 || offset > utf8.size())
        return std::nullopt;
    // The quoted value around the offset, on its line.
    qsizetype lineStart = offset;
    while (lineStart > 0 && utf8[lineStart - 1] != '\n' && utf8[lineStart - 1] != '\r')
        --lineStart;
    qsizetype lineEnd = offset;
    while (lineEnd < utf8.size() && utf8[lineEnd] != '\n' && utf8[lineEnd] != '\r')
        ++lineEnd;
    const QString line = QString::fromUtf8(utf8.mid(lineStart, lineEnd - lineStart));
    for (auto it = NamedPattern().globalMatch(line); it.hasNext();) {
        const NamedAddress address = AddressOf(it.next(), line, lineStart);
        // Both ends count as inside. For `href="ab"` at the start of the text, offsets 6, 7 and 8
        // match, the last being just before the closing quote.
        if (offset < address.start || offset > address.end)
            continue;
        if (address.value.isEmpty())
            return std::nullopt;
        return address;
    }
    return std::nullopt;
}

std::optional<QString> SiteFileOf(const NamedAddress &address, const QString &pageFolder,
                                  const std::optional<QString> &root)
{
    const QString value = QUrl::fromPercentEncoding(address.value.toUtf8());
    // The value is decoded first, so an escaped colon is seen too. A single letter is enough, so
    // "C:/x" is refused like "mailto:x".
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (value.startsWith(QLatin1String("//")) || scheme.match(value).hasMatch())
        return std::nullopt;
    const QString folder = QDir::cleanPath(pageFolder);
    QString path;
    if (value.startsWith(QLatin1Char('/'))) {
        if (!root || address.fromPage)
            return std::nullopt;
        path = QDir::cleanPath(*root + QLatin1Char('/') + value);
    } else {
        path = QDir::cleanPath(folder + QLatin1Char('/') + value);
    }
    // Both limits are tested after cleanPath has resolved "..", so "../x" from /w/site is judged
    // as /w/x. Without a root, only a fromPage address is held to the page's folder. Whether the
    // file exists is left to the caller.
    if (address.fromPage && !PathInside(path, folder))
        return std::nullopt;
    if (root && !PathInside(path, *root))
        return std::nullopt;
    return path;
}

QString DroppedFileText(const QString &filePath, const QString &pageFolder, bool asTag, TagCase tagCase)
{
    const QString address = RelativeLink(filePath, pageFolder);
    if (!asTag)
        return address;
    const QString name = QFileInfo(filePath).fileName();
    QString tag;
    if (IsImageFile(name))
        tag = QStringLiteral("<img src=\"%1\">");
    else if (IsStyleSheetFile(name))
        tag = QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">");
    else if (IsScriptFile(name))
        tag = QStringLiteral("<script src=\"%1\"></script>");
    else
        return ApplyTagCase(tagCase, QStringLiteral("<a href=\"%1\">")).arg(address) + name.toHtmlEscaped() +
               ApplyTagCase(tagCase, QStringLiteral("</a>"));
    // The tag case is applied while %1 is still in the template, so the address itself keeps its
    // letters.
    return ApplyTagCase(tagCase, tag).arg(address);
}
