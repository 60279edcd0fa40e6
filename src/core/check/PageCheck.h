// SPDX-License-Identifier: GPL-3.0-or-later
// The check the helper process runs (the program started as "tagsmith --check-page FOLDER ...",
// the page on its standard input, its problems on its standard output): the markup (MarkupCheck)
// and the local files the page names that are not there (MissingFiles). A server page is checked
// as its server would send it (ServerPage.h), which is what the browser repairs: an element opened
// in an included header and closed in the page is no problem, one left open in the header is, and
// it is listed with the header's file and line. The editor's side, which starts the helper and ends
// it when it takes too long, is ProblemChecker.
#pragma once

#include "core/check/PageIds.h"
#include "core/check/PageProblems.h"
#include "core/server/ServerPage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

inline constexpr const char *PageCheckOption = "--check-page";

// Where the page is and how its server would process it.
struct PageCheckSource {
    QString documentFolder; // empty: no files are looked for, and no server processing
    QString documentPath;   // empty for an untitled document
    ServerPageKind kind = ServerPageKind::None;
    bool everyPage = false;
    bool lineFeedsOnly = false; // the document's file breaks its lines with LF alone (ServerPage.h)
    QStringList sites;          // the open sites (SiteRoot.h)
    // The unsaved texts of other open documents, by canonical path, as their files would hold them;
    // the includes take them before the disk.
    QHash<QString, QByteArray> openTexts;
};

// The helper's arguments (after the program) and what it is given on its standard input, for the
// page (UTF-8).
QStringList PageCheckArguments(const PageCheckSource &source);
QByteArray PageCheckInput(const QByteArray &utf8, const PageCheckSource &source);

// What the helper writes for its standard input and its arguments after the option.
QByteArray RunPageCheck(const QByteArray &input, const QStringList &arguments);

// The page's problems (UTF-8), in line order: those of the document's own text on its lines, those
// of an included file naming it, on its lines. boundaries bound the page's root (PageRoot).
QList<PageProblem> CheckPage(const QByteArray &utf8, const PageCheckSource &source, const QStringList &boundaries);

// The same for one page of many (PageBatch.h): the linked pages' ids kept in ids from page to page,
// and the files the page included (canonical paths), whose problems it reports in their own lines.
struct CheckedPage {
    QList<PageProblem> problems;
    QStringList included;
};
CheckedPage CheckPageWith(const QByteArray &utf8, const PageCheckSource &source, const QStringList &boundaries,
                          PageIdCache &ids);
