// SPDX-License-Identifier: GPL-3.0-or-later
// Reading included files without leaving the site root, blocking on a pipe or reading a device;
// the output with its segments; the chain of files being processed.
#include "core/server/ServerFiles.h"

#include "core/files/FileKinds.h"
#include "core/server/JspPage.h"
#include "core/server/SiteRoot.h"
#include "core/server/SsiPage.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The real path when the file or folder exists; canonicalFilePath gives an empty string for a
// missing one, and the cleaned path then stands in so that comparisons still have something to
// work on.
QString Canonical(const QString &path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(path) : real;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

// The root is cleaned because fromUrlPath cuts its length off folder paths and mayRequest compares
// paths with it for equality. Both spellings are kept: siteRoot for paths as named, canonicalRoot
// for paths with links resolved.
ServerFiles::ServerFiles(const ServerPageInput &input, const QString &siteRoot)
    : input(input), siteRoot(QDir::cleanPath(siteRoot)), canonicalRoot(Canonical(siteRoot))
{
}

// Works on the name alone and never asks the disk; links and hidden names are left to look().
// Parts are compared whole, so "a..b.html" passes while "x/../y.html" is refused even though it
// would stay in folder.
std::optional<QString> ServerFiles::FromFileAttribute(const QString &folder, const QByteArray &value)
{
    const QString name = QString::fromUtf8(value);
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        return std::nullopt;
    for (const QString &part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return std::nullopt;
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

// The query goes before decoding, so a "%3F" stays part of the name. From folder "/docs" below the
// root, "../a%20b.shtml?x=1" becomes "/docs/../a b.shtml" and ends as "a b.shtml" in the root.
std::optional<QString> ServerFiles::fromUrlPath(const QString &folder, const QByteArray &value) const
{
    QByteArray path = value.left(value.indexOf('?') < 0 ? value.size() : value.indexOf('?'));
    QByteArray decoded;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded += path[i];
            continue;
        }
        // An escape needs two hex digits: "%4" at the end or "%zz" refuses the whole path. "%2e"
        // gives 2 * 16 + 14 = 46, a dot, and as decoding comes first it counts in the dot segments
        // below.
        const int high = i + 2 < path.size() ? HexValue(path[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(path[i + 2]) : -1;
        if (low < 0)
            return std::nullopt;
        const char c = char(high * 16 + low);
        if (c == '/' || c == '\0') // as Apache, an escaped slash or NUL names nothing
            return std::nullopt;
        decoded += c;
        i += 2;
    }
    if (decoded.isEmpty())
        return std::nullopt;
    QString url = QString::fromUtf8(decoded);
    if (!url.startsWith(QLatin1Char('/'))) {
        // Without this test the cut below would take siteRoot's length off an unrelated path.
        if (!PathInside(folder, siteRoot))
            return std::nullopt;
        url = folder.mid(siteRoot.size()) + QLatin1Char('/') + url;
    }
    // Dot segments resolved as a URL's: climbing above the root is refused, not clamped.
    QStringList parts;
    for (const QString &part : url.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // The list's size is the depth below the root: "/a/../../b" adds a, removes it, then
            // meets ".." at depth 0 and is refused.
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts << part;
    }
    return QDir::cleanPath(siteRoot + QLatin1Char('/') + parts.join(QLatin1Char('/')));
}

bool ServerFiles::NamesFolder(const QByteArray &value)
{
    const qsizetype query = value.indexOf('?');
    const QByteArray path = query < 0 ? value : value.left(query);
    return path.endsWith('/');
}

QString ServerFiles::FolderIndex(const QString &folder)
{
    for (const char *name : {"index.html", "index.shtml"}) {
        const QString index = folder + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(index).isFile())
            return index;
    }
    return folder;
}

bool ServerFiles::mayRequest(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (siteRoot.isEmpty() || !PathInside(clean, siteRoot) || HiddenBelow(clean, siteRoot))
        return false;
    // What is missing is judged by the nearest folder above it that is there, so that a folder
    // linked out of the site answers the same for every name below it.
    QString there = clean;
    // Each step drops one name, and the path lies inside siteRoot, so the walk stops there at the
    // latest.
    while (there != siteRoot && !QFileInfo::exists(there))
        there = QFileInfo(there).path();
    const QString real = QFileInfo(there).canonicalFilePath();
    return !real.isEmpty() && PathInside(real, canonicalRoot) && !HiddenBelow(real, canonicalRoot);
}

std::optional<ServerFileInfo> ServerFiles::look(const QString &path, const QString &boundary)
{
    const QString clean = QDir::cleanPath(path);
    // A page without a site root includes nothing.
    if (siteRoot.isEmpty())
        return std::nullopt;
    // Judged by spelling first, so a refused name costs no disk access; the real path must pass
    // the same tests again below, which stops links that lead out.
    if (!PathInside(clean, QDir::cleanPath(boundary)) || !PathInside(clean, siteRoot) || HiddenBelow(clean, siteRoot))
        return std::nullopt;
    const QString real = QFileInfo(clean).canonicalFilePath();
    auto boundaryReal = realFolders.constFind(boundary);
    if (boundaryReal == realFolders.constEnd())
        boundaryReal = realFolders.insert(boundary, Canonical(boundary));
    if (real.isEmpty() || !PathInside(real, *boundaryReal) || !PathInside(real, canonicalRoot) ||
        HiddenBelow(real, canonicalRoot))
        return std::nullopt;
    // The real path has no links left, so this is the file itself; nothing is opened yet.
    struct stat st {
    };
    if (::lstat(real.toLocal8Bit().constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Recorded here rather than in read(), so a file later refused for its type or size is listed
    // too.
    if (!used.contains(real))
        used << real;
    return ServerFileInfo{real, qint64(st.st_size), QDateTime::fromSecsSinceEpoch(st.st_mtime)};
}

// info must not be null, and it is filled before the size checks, so it may be set even when
// nullopt comes back.
std::optional<QByteArray> ServerFiles::read(const QString &path, const QString &boundary, ServerFileInfo *info)
{
    const std::optional<ServerFileInfo> found = look(path, boundary);
    // Both names must be of a page type, so a link named like a page does not open a file of
    // another type.
    if (!found || !IsIncludableFile(QDir::cleanPath(path)) || !IsIncludableFile(found->canonical))
        return std::nullopt;
    *info = *found;
    const std::optional<QByteArray> open = input.openText ? input.openText(found->canonical) : std::nullopt;
    QByteArray bytes;
    if (open) {
        bytes = *open;
    } else {
        if (found->size > MaxFileBytes || found->size > budget)
            return std::nullopt;
        // O_NONBLOCK and O_NOFOLLOW: a file swapped for a pipe or a link since the look neither
        // blocks nor leads elsewhere; fstat confirms what was opened.
        const int fd =
            ::open(found->canonical.toLocal8Bit().constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return std::nullopt;
        struct stat st {
        };
        // Sizes are checked again on the open descriptor, since the file may have grown since the
        // look; this size also fixes the buffer.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxFileBytes || st.st_size > budget) {
            ::close(fd);
            return std::nullopt;
        }
        bytes.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            // One call may give fewer bytes than asked for; 0 means the file has become shorter,
            // and the buffer is then cut to what came.
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fd);
        bytes.truncate(done);
    }
    // For an editor's text this is the first size check.
    if (bytes.size() > MaxFileBytes || bytes.size() > budget)
        return std::nullopt;
    // Each read is charged, so a 2 MB file included ten times uses up the whole 20 MB. The top
    // document's text does not pass through here.
    budget -= bytes.size();
    return bytes;
}

void PageWriter::copy(const QByteArray &source, qsizetype from, qsizetype length, const QString &file)
{
    if (length <= 0)
        return;
    // The segment goes first because html.size() is still the output start. With 100 bytes
    // written, copying 25 from offset 40 records 100, 25, 40, so output byte 110 came from source
    // byte 50.
    segments.append({html.size(), length, file, from, true});
    html.append(source.constData() + from, length);
}

void PageWriter::write(const QByteArray &text, const QString &file, qsizetype sourceStart)
{
    if (text.isEmpty())
        return;
    segments.append({html.size(), text.size(), file, sourceStart, false});
    html.append(text);
}

void PageWriter::note(const QString &file, qsizetype sourceStart, const QString &message)
{
    notes.append({file, sourceStart, message});
}

namespace
{
// A name in upper case, ASCII letters only, as APR compares names.
QByteArray Folded(const QByteArray &name)
{
    QByteArray folded = name;
    for (char &c : folded)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return folded;
}
} // namespace

// The pointer leads into the list, so don't hold it across a set() that may add an entry.
ServerVariables::Entry *ServerVariables::find(const QByteArray &name)
{
    const auto at = m_index.constFind(Folded(name));
    return at == m_index.constEnd() ? nullptr : &m_entries[*at];
}

void ServerVariables::set(const QByteArray &name, const QByteArray &value, bool lazy)
{
    const QByteArray key = Folded(name);
    const auto at = m_index.constFind(key);
    if (at != m_index.constEnd()) {
        m_entries[*at].value = value;
        m_entries[*at].lazy = lazy;
        return;
    }
    // The size before the append is the new entry's position. The index holds positions, so
    // entries must not be removed or reordered through entries().
    m_index.insert(key, m_entries.size());
    m_entries.append({name, value, lazy});
}

ServerPageRun::ServerPageRun(const ServerPageInput &input, const QString &siteRoot)
    : input(input), files(input, siteRoot), webAppRoot(siteRoot)
{
}

// The chain counts the top document, so a size of 10 still admits the tenth nested include and 11
// refuses. The top page's kind picks the rule, whatever the included file is processed as.
bool ServerPageRun::mayEnter(const QString &canonical) const
{
    if (input.kind == ServerPageKind::Ssi)
        return chain.size() <= SsiMaxDepth;
    return chain.size() <= MaxDepth && !chain.contains(canonical);
}

bool ServerPageRun::include(const QString &path, const QString &boundary, ServerPageKind processAs,
                            const std::optional<QByteArray> &query)
{
    ServerFileInfo info;
    const std::optional<QByteArray> bytes = files.read(path, boundary, &info);
    // The real path is known only after reading, so an include refused for depth or a loop has
    // already been charged to the budget.
    if (!bytes || !mayEnter(info.canonical))
        return false;
    // The folder comes from the path as named, not the real one, so relative includes in a linked
    // file start from where the link is.
    const ServerSource source{path, info.canonical, QFileInfo(path).path(), *bytes, info.canonical};
    chain << info.canonical;
    switch (processAs) {
    case ServerPageKind::Ssi:
        ProcessSsi(*this, source, query);
        break;
    case ServerPageKind::Jsp:
    case ServerPageKind::Asp:
        ProcessJsp(*this, source, processAs == ServerPageKind::Asp);
        break;
    case ServerPageKind::None:
        out.copy(source.text, 0, source.text.size(), source.label);
        break;
    }
    // Leaves only the enclosing files in the chain, so a JSP page may include the same file twice
    // in a row without it counting as a loop.
    chain.removeLast();
    return true;
}
