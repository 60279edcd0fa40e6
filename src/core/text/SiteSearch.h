// SPDX-License-Identifier: GPL-3.0-or-later
// Find in Site's rules: what a query matches in a file's text, which files of a folder are looked
// at, and which are passed over (hidden, binary, too big, or lying outside the folder through a
// link). Plain code, safe on any thread; the editor runs it off the UI thread and shows the results.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

struct SiteSearchQuery {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool regularExpression = false;
    QStringList patterns; // file-name patterns ("*.html"); none: every file
};

// The query as one regular expression, or the plain message why it is not one.
struct CompiledQuery {
    QRegularExpression expression;
    QString error; // empty when the query can be searched
};
CompiledQuery CompileQuery(const SiteSearchQuery &query);

// The default file filter: the site's pages, style sheets and scripts.
QString DefaultSiteFilter();
QStringList FilterPatterns(const QString &filter);

// One match: its line (from 1), the line's text, and where the match lies in it (characters).
struct SiteMatch {
    int line = 0;
    QString lineText;
    int start = 0, length = 0;
};
// The matches of the expression in a document's text (as the text box holds it: CR LF breaks), at
// most limit of them; a line's text is cut to a readable length around its match.
QList<SiteMatch> FindMatches(const QString &text, const QRegularExpression &expression, int limit = 10000);

// What a search passes over.
struct SkippedFiles {
    int hidden = 0, binary = 0, tooBig = 0, outside = 0;
    int total() const { return hidden + binary + tooBig + outside; }
};
inline constexpr qint64 MaxSearchedFileSize = qint64(64) << 20;

// The files below folder whose names match the patterns, in a stable order (a folder's own files by
// name, then its folders' in turn), never hidden ones (counted), never a file or folder whose real path lies outside
// folder (counted), never following a link loop.
QStringList SiteFilesToSearch(const QString &folder, const QStringList &patterns, SkippedFiles &skipped);

// Whether a file's bytes may hold a match at all: false only when the query is plain ASCII text that
// the bytes do not hold (in any letter case, without Match Case). Every encoding a file is read in
// keeps ASCII as it is, so such a file is passed over without being decoded.
bool MayMatch(const QByteArray &bytes, const SiteSearchQuery &query);

// Whether the bytes read like a binary file (a NUL in the first 8 KB).
bool LooksBinary(const QByteArray &bytes);

// The last line of a search: how many files were passed over and why; empty when none was.
QString SkippedText(const SkippedFiles &skipped);
