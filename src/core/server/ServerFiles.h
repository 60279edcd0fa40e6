// SPDX-License-Identifier: GPL-3.0-or-later
// What processing one server page shares between its SSI and JSP rules: the safe reading of
// included files (inside the site root, regular files of page types, size limits), the output with
// its map back to the sources, the variables and the chain of files being processed. Internal to
// ServerPage; the rules themselves live in SsiPage and JspPage.
#pragma once

#include "core/server/ServerPage.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// What a look at a file found: its real path, size and time of change.
struct ServerFileInfo {
    QString canonical;
    qint64 size = 0;
    QDateTime modified;
};

class ServerFiles
{
public:
    static constexpr qint64 MaxFileBytes = 2 * 1024 * 1024;
    static constexpr qint64 MaxPageBytes = 20 * 1024 * 1024;

    ServerFiles(const ServerPageInput &input, const QString &siteRoot);

    // The file an `include file` value names from folder: relative, without "..", never absolute.
    static std::optional<QString> FromFileAttribute(const QString &folder, const QByteArray &value);
    // The file a URL path names (query dropped, %-escapes decoded): from the site root when it
    // starts with "/", else from folder; nullopt when it climbs above the site root.
    std::optional<QString> fromUrlPath(const QString &folder, const QByteArray &value) const;
    // Whether a URL path names a folder: it ends with "/" (before any query).
    static bool NamesFolder(const QByteArray &value);
    // The page a server gives for a folder, as its `DirectoryIndex index.html index.shtml` would:
    // the first of them that is there, else the folder itself (which no include reads).
    static QString FolderIndex(const QString &folder);
    // Whether the server would let a request for path (as fromUrlPath gives it) through: inside the
    // site root with no hidden name, and when it is there, its real path too. A missing file passes,
    // as on the server, which finds it missing only when it serves it.
    bool mayRequest(const QString &path);

    // A regular file whose real path lies inside boundary and the site root, with no hidden name
    // below the site root; looked at without opening it. Recorded among the files used.
    std::optional<ServerFileInfo> look(const QString &path, const QString &boundary);
    // look(), then a page type, the size limits, and its bytes (an editor's unsaved text first).
    std::optional<QByteArray> read(const QString &path, const QString &boundary, ServerFileInfo *info);

    const QString &root() const { return siteRoot; }
    QStringList used;

private:
    const ServerPageInput &input;
    QString siteRoot;
    QString canonicalRoot;
    QHash<QString, QString> realFolders; // the real path of each folder an include stayed in
    qint64 budget = MaxPageBytes;
};

// The output, its segments and the notes on it.
struct PageWriter {
    QByteArray html;
    QList<ServerPageSegment> segments;
    QList<ServerPageNote> notes;
    // Bytes [from, from + length) of source, which is the file's text.
    void copy(const QByteArray &source, qsizetype from, qsizetype length, const QString &file);
    // Text written for the directive or code at sourceStart of file.
    void write(const QByteArray &text, const QString &file, qsizetype sourceStart);
    void note(const QString &file, qsizetype sourceStart, const QString &message);
};

// The variables of a request as mod_include keeps them (an APR table): names without regard to
// letter case (ASCII's), listed in the order first set, a new value replacing the old in place. A
// lazy entry (a date, the file owner's name) is worked out when it is first read, then kept.
class ServerVariables
{
public:
    struct Entry {
        QByteArray name; // as first set
        QByteArray value;
        bool lazy = false;
    };
    // The entry by name, nullptr when there is none.
    Entry *find(const QByteArray &name);
    void set(const QByteArray &name, const QByteArray &value, bool lazy = false);
    QList<Entry> &entries() { return m_entries; }

private:
    QList<Entry> m_entries;
    QHash<QByteArray, qsizetype> m_index; // by name in upper case
};

// One file being processed: its path as named, real path, folder and text; label names it in the
// segments and notes (the real path, or the document's path as the caller gave it).
struct ServerSource {
    QString path;
    QString canonical;
    QString folder;
    QByteArray text;
    QString label;
};

// The state of one whole page: shared by the top document and every file it includes.
struct ServerPageRun {
    ServerPageRun(const ServerPageInput &input, const QString &siteRoot);
    const ServerPageInput &input;
    ServerFiles files;
    PageWriter out;
    QList<ServerPageFailure> failedIncludes;
    QString webAppRoot; // the folder above WEB-INF, else the site root
    // The request's variables, shared by the page and every file it includes, as Apache shares
    // them; set up by the first SSI file processed.
    ServerVariables vars;
    bool varsStarted = false;
    QDateTime requestTime = QDateTime::currentDateTime(); // DATE_LOCAL and DATE_GMT: one time a request
    QStringList chain;                                    // real paths of the files being processed, outermost first
    static constexpr int MaxDepth = 16;
    // Apache nests no more than ten requests in one another (its LimitInternalRecursion), a page
    // that includes itself too.
    static constexpr int SsiMaxDepth = 10;

    // Whether a file may be included inside the current chain: for server-side includes, not more
    // than SsiMaxDepth deep; for JSP, not more than MaxDepth deep and not a loop.
    bool mayEnter(const QString &canonical) const;
    // Reads path (inside boundary) and puts it in the output: processed as processAs, copied as it
    // is for None; query is what followed "?" in the URL that named it. False when it may not be
    // read or would nest too deep.
    bool include(const QString &path, const QString &boundary, ServerPageKind processAs,
                 const std::optional<QByteArray> &query = std::nullopt);
};
