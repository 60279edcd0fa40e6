// SPDX-License-Identifier: GPL-3.0-or-later
// Check Site's results by file, as the pages' checks come in (in any order): a page's own problems
// under the page; a problem that lies in an included file once, under that file, with the pages that
// include it listed with it. A file that pages include is a piece of them, not a page of its own:
// what its check alone found (an element it opens for the pages to close) is not listed.
#pragma once

#include "core/check/PageProblems.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

struct SiteCheckEntry {
    PageProblem problem; // its file empty: the file the entry is listed under
    QStringList pages;   // for a problem of an included file, the pages that include it, in the order they came
};

class SiteCheckReport
{
public:
    // One page's check (its path as the report names files: canonical): its problems (those lying
    // in an included file name it) and the files it included. The files whose entries changed.
    QStringList add(const QString &page, const QList<PageProblem> &problems, const QStringList &included);

    // The files with entries, by path; a file's entries in line order.
    QStringList files() const;
    QList<SiteCheckEntry> entries(const QString &file) const;
    int problemCount() const;
    int pagesChecked() const { return m_pages; }

    // What tells an entry from the others of its file.
    static QString keyOf(const PageProblem &problem);

private:
    struct FileEntries {
        QList<SiteCheckEntry> own;               // the file's check as a page
        QList<SiteCheckEntry> included;          // what pages including it found in it
        QHash<QString, qsizetype> includedByKey; // into included
    };
    bool listsOwn(const QString &file) const { return !m_includes.contains(file); }

    QHash<QString, FileEntries> m_files;
    QSet<QString> m_includes; // the files some page included
    int m_pages = 0;
};
