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

// The output and its segments.
struct PageWriter {
    QByteArray html;
    QList<ServerPageSegment> segments;
    // Bytes [from, from + length) of source, which is the file's text.
    void copy(const QByteArray &source, qsizetype from, qsizetype length, const QString &file);
    // Text written for the directive or code at sourceStart of file.
    void write(const QByteArray &text, const QString &file, qsizetype sourceStart);
};

// One file being processed: its path as named, real path, folder and text; label names it in the
// segments (the real path, or the document's path as the caller gave it).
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
    QString webAppRoot;                 // the folder above WEB-INF, else the site root
    QHash<QByteArray, QByteArray> vars; // set variables, shared by included files as Apache does
    QList<QByteArray> varOrder;
    QStringList chain; // real paths of the files being processed, outermost first
    static constexpr int MaxDepth = 16;

    // Whether a file may be included inside the current chain: not too deep, not a loop.
    bool mayEnter(const QString &canonical) const;
    // Reads path (inside boundary) and puts it in the output: processed as processAs, copied as it
    // is for None. False when it may not be read or would loop.
    bool include(const QString &path, const QString &boundary, ServerPageKind processAs);
    void setVar(const QByteArray &name, const QByteArray &value);
};
