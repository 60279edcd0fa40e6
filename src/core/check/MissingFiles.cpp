// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/MissingFiles.h"

#include "core/files/FileKinds.h"
#include "core/html/MarkupScan.h"
#include "core/server/SiteRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace
{
struct Reference {
    QString value;        // as the page writes it, entities of it read
    qsizetype offset = 0; // of the value in the page
    QString kind;         // what the message calls it
};

struct Attribute {
    QByteArray name; // lower case
    QByteArray value;
    // Of the value's first byte in the page, after any opening quote; stays 0 for an attribute
    // without a value.
    qsizetype offset = 0;
};

// The attributes of the start tag in [span.start, span.end).
QList<Attribute> attributesOf(QByteArrayView text, ByteSpan span)
{
    // One pass over the tag: i only moves forward, and each loop tests it against span.end before
    // reading, so an unclosed quote ends with the tag. Values are kept as raw bytes, which lets
    // offset point at them in the page.
    QList<Attribute> attributes;
    qsizetype i = span.start + 1;
    while (i < span.end && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n' && text[i] != '>')
        ++i; // the element's name
    auto space = [&](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; };
    while (i < span.end) {
        while (i < span.end && (space(text[i]) || text[i] == '/'))
            ++i;
        const qsizetype nameStart = i;
        while (i < span.end && !space(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/')
            ++i;
        // No name could be read: i is at the end of the tag, its ">" or a stray "=". Stopping here
        // also keeps the loop from running on the spot.
        if (i == nameStart)
            break;
        Attribute a;
        a.name = text.sliced(nameStart, i - nameStart).toByteArray().toLower();
        while (i < span.end && space(text[i]))
            ++i;
        if (i < span.end && text[i] == '=') {
            ++i;
            while (i < span.end && space(text[i]))
                ++i;
            if (i < span.end && (text[i] == '"' || text[i] == '\'')) {
                // Within quotes only the same quote ends the value, so blanks, ">" and the other
                // kind of quote belong to it.
                const char quote = text[i++];
                a.offset = i;
                while (i < span.end && text[i] != quote)
                    ++i;
                a.value = text.sliced(a.offset, i - a.offset).toByteArray();
                ++i;
            } else {
                a.offset = i;
                while (i < span.end && !space(text[i]) && text[i] != '>')
                    ++i;
                a.value = text.sliced(a.offset, i - a.offset).toByteArray();
            }
        }
        attributes.append(a);
    }
    return attributes;
}

QString valueText(const QByteArray &value)
{
    return QString::fromUtf8(value)
        .replace(QLatin1String("&amp;"), QLatin1String("&"))
        .replace(QLatin1String("&#38;"), QLatin1String("&"))
        .trimmed();
}

// What each element names, and what the message calls it.
QString kindOf(const QByteArray &element, const QByteArray &attribute, const QList<Attribute> &attributes)
{
    // An empty result means the attribute is not a reference to check; the caller drops it. A kind
    // returned here becomes the start of the "not found" message, and "linked page" is also
    // compared by the caller to decide whether ids are checked, so the two must change together.
    if (attribute == "src" && element == "img")
        return QStringLiteral("image");
    if (attribute == "src" && element == "script")
        return QStringLiteral("script");
    if (attribute == "src" && (element == "frame" || element == "iframe"))
        return QStringLiteral("frame");
    if (attribute == "href" && element == "a")
        return QStringLiteral("linked page");
    if (attribute == "href" && element == "link") {
        // The rel value is a list of words: "alternate stylesheet" counts, while "icon" leaves the
        // link unchecked.
        for (const Attribute &a : attributes)
            if (a.name == "rel" &&
                QString::fromUtf8(a.value).toLower().split(QLatin1Char(' ')).contains(QLatin1String("stylesheet")))
                return QStringLiteral("style sheet");
    }
    return QString();
}

// Whether an address names a file by path: no scheme (file: aside), no host, not only a fragment
// or query, and nothing in it that server code writes when the page is served.
bool isLocalPath(const QString &value)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (value.isEmpty() || value.startsWith(QLatin1Char('#')) || value.startsWith(QLatin1Char('?')) ||
        value.startsWith(QLatin1String("//")))
        return false;
    if (value.contains(QLatin1String("<%")) || value.contains(QLatin1String("${")) ||
        value.contains(QLatin1String("#{")) || value.contains(QLatin1String("<!--#")) ||
        value.contains(QLatin1String("{{")) || value.contains(QLatin1String("<?")))
        return false;
    // A scheme needs its colon before any slash: "mailto:x" has one, "dir/a:b" does not and
    // remains a path.
    return !scheme.match(value).hasMatch() || value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

// The path the address names: query and fragment off, percent escapes read.
QString pathPart(const QString &value)
{
    if (value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(value).toLocalFile();
    // The cut comes before the unescaping, so an escaped "#" stays part of the name:
    // "a%23b.html#top" gives "a#b.html".
    QString path = value.section(QLatin1Char('#'), 0, 0).section(QLatin1Char('?'), 0, 0);
    return QUrl::fromPercentEncoding(path.toUtf8());
}

// The part of the page an address names, after its "#", percent escapes read.
QString fragmentOf(const QString &value)
{
    const qsizetype hash = value.indexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : QUrl::fromPercentEncoding(value.mid(hash + 1).toUtf8());
}

// The caller keeps countedTo and line between calls, so the page is counted through once however
// many problems there are. Offsets must therefore not go down: for an earlier one the loop does
// nothing and the later line is returned.
int lineAt(QByteArrayView text, qsizetype offset, qsizetype &countedTo, int &line)
{
    for (; countedTo < offset; ++countedTo)
        if (text[countedTo] == '\n')
            ++line;
    return line;
}

int columnAt(QByteArrayView text, qsizetype offset)
{
    qsizetype start = offset;
    while (start > 0 && text[start - 1] != '\n')
        --start;
    // Columns count characters, not bytes: after a two-byte letter at the start of a line the
    // column is 2, not 3.
    int column = 1;
    for (qsizetype i = start; i < offset; ++i)
        if ((uchar(text[i]) & 0xC0) != 0x80) // a character's first byte
            ++column;
    return column;
}
} // namespace

QList<PageProblem> FindMissingFiles(const QByteArray &utf8, const QString &documentFolder,
                                    const QStringList &boundaries, const QStringList &sites, PageIdCache *ids)
{
    QList<Reference> references;
    std::optional<QString> base;
    const QList<StartTag> tags = MarkupScan::StartTags(utf8, utf8.size(), 0);
    for (const StartTag &tag : tags) {
        const QList<Attribute> attributes = attributesOf(utf8, tag.span);
        // The first base element with an href decides; one without leaves base unset, so a later
        // one can still set it.
        if (tag.name == "base" && !base) {
            for (const Attribute &a : attributes)
                if (a.name == "href")
                    base = valueText(a.value);
            continue;
        }
        for (const Attribute &a : attributes) {
            const QString kind = kindOf(tag.name, a.name, attributes);
            if (!kind.isEmpty())
                references.append({valueText(a.value), a.offset, kind});
        }
    }

    // The <base> decides where relative addresses lead; a web base leaves them all on the web.
    QString folder = QDir::cleanPath(documentFolder);
    // A page without a folder has nothing to resolve relative addresses against, so they are
    // skipped rather than reported.
    bool relativeLocal = !documentFolder.isEmpty();
    if (base && !base->isEmpty()) {
        if (!isLocalPath(*base)) {
            relativeLocal = false;
        } else {
            const QString basePath = pathPart(*base);
            // In folder "/site", the base "sub/page.html" resolves to "/site/sub/page.html" and
            // leaves "/site/sub". The final slash has to be looked at before cleanPath, which
            // removes it.
            const QString resolved = QDir::isAbsolutePath(basePath) ? basePath : folder + QLatin1Char('/') + basePath;
            // "dir/page.html" as a base means dir/.
            folder = QDir::cleanPath(resolved.endsWith(QLatin1Char('/')) ? resolved : QFileInfo(resolved).path());
        }
    }
    // Without a root, addresses that begin with "/" cannot be resolved and are passed over below.
    const std::optional<QString> root =
        documentFolder.isEmpty() ? std::nullopt : PageRoot(documentFolder, boundaries, sites);
    const QString siteRoot = root.value_or(QString());

    QList<PageProblem> problems;
    qsizetype countedTo = 0;
    int line = 1;
    // Uses the running line count, so problems have to be reported in the order of their offsets;
    // the loop below goes through the references as they were collected.
    auto report = [&](const Reference &r, const QString &message) {
        PageProblem p;
        p.line = lineAt(utf8, r.offset, countedTo, line);
        p.column = columnAt(utf8, r.offset);
        p.severity = ProblemSeverity::Error;
        p.message = message;
        problems.append(p);
    };
    // Filled at the first fragment that needs it, so a page without such links is not scanned for
    // ids and others only once.
    std::optional<PageIds> ownIds;
    PageIdCache localIds;
    // The caller's cache lets several checks share the ids read; otherwise a cache lasts for this
    // call alone.
    PageIdCache &targets = ids ? *ids : localIds;
    for (const Reference &r : references) {
        const bool link = r.kind == QLatin1String("linked page");
        if (link && r.value.startsWith(QLatin1Char('#')) && (!base || base->isEmpty())) {
            // A part of this page; with a <base>, "#part" names the base's page instead.
            const QString fragment = fragmentOf(r.value);
            // Tested against an empty set of ids first: a fragment not missing even there needs no
            // id, and the page need not be scanned for it.
            if (!FragmentMissing(PageIds(), fragment))
                continue; // "#" and "#top" are always there
            if (!ownIds)
                ownIds = IdsOfMarkup(utf8);
            if (FragmentMissing(*ownIds, fragment))
                report(r, QStringLiteral("linked id not found: ") + r.value);
            continue;
        }
        // Also ends fragment-only links left over when a base is set, since an address that begins
        // with "#" is no local path.
        if (!isLocalPath(r.value))
            continue;
        const QString path = pathPart(r.value);
        if (path.isEmpty())
            continue;
        // Stays empty when there is no root or folder to resolve against; such a reference is
        // skipped, because nothing can be said about whether its file exists.
        QString file;
        if (r.value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            file = path;
        else if (path.startsWith(QLatin1Char('/')))
            file = siteRoot.isEmpty() ? QString() : siteRoot + path;
        else if (relativeLocal)
            file = folder + QLatin1Char('/') + path;
        if (file.isEmpty())
            continue;
        // A folder exists too, so a link to a directory is not reported.
        if (!QFileInfo::exists(file)) {
            report(r, r.kind + QStringLiteral(" not found: ") + r.value);
            continue;
        }
        // A part of another page of the site: its ids, never those of a file outside the site.
        if (link && r.value.contains(QLatin1Char('#')) && IsPageFile(QFileInfo(file).fileName()) &&
            !documentFolder.isEmpty() && PageMayLoad(file, documentFolder, root))
            if (const PageIds *target = targets.idsOf(file); target && FragmentMissing(*target, fragmentOf(r.value)))
                report(r, QStringLiteral("linked id not found: ") + r.value);
    }
    return problems;
}
