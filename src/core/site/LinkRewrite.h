// SPDX-License-Identifier: GPL-3.0-or-later
// The links between a site's files as a move must keep them: every address a page, style sheet or
// script names (href, src, action, background; CSS url() and @import; SSI include, fsize and
// flastmod by file or virtual; JSP include and forward), the file each leads to, and the edits
// that make each lead to the same file once a file or folder has moved, written in the form it had.
// Plain code; the Site panel's moves (documents/SiteMoves.h) read, ask and write.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A file or folder of a site moving from one path to another (both clean and absolute).
struct SiteMove {
    QString from, to;
};
// Where path is once the move is done: itself when neither it nor a folder above it moves.
QString MovedPath(const QString &path, const SiteMove &move);
// Whether path is the moved file or folder, or lies in it.
bool IsMoved(const QString &path, const SiteMove &move);

// One address a file's text names, leading to a file or folder of the site.
struct LinkReference {
    enum class Form {
        Relative, // to the file's folder
        FromRoot, // "/" and the path from the site's root
        FromPage, // an SSI file="": relative to the page's folder, never above it
    };
    qsizetype start = 0, end = 0;         // the path's bytes in the UTF-8 text; any query or fragment follows
    qsizetype nameStart = 0, nameEnd = 0; // the attribute's name
    QString written;                      // the path as written
    Form form = Form::Relative;
    bool trailingSlash = false;
    QString target; // where it leads, clean and absolute, never above root
};
// The references of a file's text (UTF-8) to files of the site at root, in order. Computed
// addresses (server variables, scripting inside the value), web addresses and other schemes are
// left out.
QList<LinkReference> LinkReferences(const QByteArray &utf8, const QString &filePath, const QString &root);

// A stretch of the text and what replaces it.
struct LinkEdit {
    qsizetype start = 0, end = 0;
    QByteArray text;
};
// Whether the file's encoding holds a text; what it does not is written as %XX escapes.
using HoldsText = std::function<bool(const QString &)>;
// The edits that keep every reference of the file at filePath (its path before the move) leading
// to the same file after it, in order and apart. A reference that still leads there is left alone;
// one that does not is written again in its form: relative from the file's new folder, or from the
// root; the names it had keep their spelling (escapes included), new names are escaped as a link
// path. An SSI file="" that would have to climb above its page becomes virtual="".
QList<LinkEdit> LinkEdits(const QByteArray &utf8, const QString &filePath, const QString &root, const SiteMove &move,
                          const HoldsText &holds = {});
QByteArray ApplyEdits(const QByteArray &utf8, const QList<LinkEdit> &edits);

// A closed file's bytes with its references kept across the move: its own bytes (encoding, line
// breaks, byte-order mark and every other byte) with only the addresses replaced. links counts
// them; error says why the file cannot be rewritten byte for byte (it is then left out).
struct FileLinkUpdate {
    QByteArray bytes;
    int links = 0;
    QString error;
};
FileLinkUpdate UpdateFileLinks(const QByteArray &file, const QString &filePath, const QString &root,
                               const SiteMove &move);

// Whether a file outside the moved one can name it at all: its bytes hold the longest run of the
// moved name's plain ASCII characters (true when that run is empty, or the file is UTF-16). A
// cheap test before a file is read for its references.
bool MayNameMoved(const QByteArray &file, const SiteMove &move);

// The question before a move that changes links: "Update 14 links in 9 files?", and the files,
// one a line from the site's root, at most maxShown of them and then how many more.
QString LinkQuestion(int links, int files);
QString LinkFileList(const QStringList &files, const QString &root, int maxShown = 20);
