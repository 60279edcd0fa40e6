// SPDX-License-Identifier: GPL-3.0-or-later
// The check of many pages in one helper process (the program started as "tagsmith --check-pages
// ...", the pages' paths on its standard input), which Check Site runs: each page read from its
// file (or taken from an editor's unsaved text), decoded as File Open decodes it and checked as the
// Problems panel checks one page (PageCheck.h), its block of results written as soon as it is done,
// so the editor sees the progress. Starting one process a page would cost more than the checks.
#pragma once

#include "core/check/PageProblems.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

inline constexpr const char *PageBatchOption = "--check-pages";

struct PageBatch {
    QStringList pages;       // their paths
    bool serverPages = true; // server pages processed as their server would send them
    bool everyPage = false;  // .html and .htm pages processed for includes too
    QStringList sites;       // the open sites (SiteRoot.h)
    // The unsaved texts of open documents, by canonical path, as their files would hold them.
    QHash<QString, QByteArray> openTexts;
};

// The helper's arguments (after the program) and its standard input.
QStringList PageBatchArguments(const PageBatch &batch);
QByteArray PageBatchInput(const PageBatch &batch);

// The helper's side: the batch its input and arguments (after the option) describe, checked page
// after page, each page's block handed to write as it is done. False when the input is not a batch.
bool RunPageBatch(const QByteArray &input, const QStringList &arguments,
                  const std::function<void(const QByteArray &block)> &write);

// One page's results: its index in the batch, its problems (those of an included file naming it)
// and the files it included.
struct PageBatchResult {
    int index = -1;
    QList<PageProblem> problems;
    QStringList included;
};

// The editor's side: the helper's output as it comes, cut into the pages' results.
class PageBatchReader
{
public:
    // The blocks the bytes complete; a block cut off stays until its end comes.
    QList<PageBatchResult> read(const QByteArray &bytes);

private:
    QByteArray m_pending;
};
