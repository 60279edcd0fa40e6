// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/SiteCheckReport.h"

#include <algorithm>

QString SiteCheckReport::keyOf(const PageProblem &p)
{
    return QStringLiteral("%1:%2:%3:").arg(p.line).arg(p.column).arg(p.severity == ProblemSeverity::Error ? 'E' : 'W') +
           p.message;
}

QStringList SiteCheckReport::add(const QString &page, const QList<PageProblem> &problems, const QStringList &included)
{
    ++m_pages;
    QStringList changed;
    auto touch = [&changed](const QString &file) {
        if (!changed.contains(file))
            changed << file;
    };
    for (const QString &file : included) {
        if (m_includes.contains(file))
            continue;
        m_includes.insert(file);
        // A file may have been added as a page before another page turned out to include it, so
        // the caller is told that its listing changes.
        if (const auto it = m_files.constFind(file); it != m_files.constEnd() && !it->own.isEmpty())
            touch(file); // its own entries go
    }
    QList<SiteCheckEntry> own;
    for (PageProblem p : problems) {
        if (p.file.isEmpty()) {
            own.append({p, {}});
            continue;
        }
        const QString file = p.file;
        // The key in m_files already names the file, so the entry's problem is stored without it.
        p.file.clear();
        FileEntries &entries = m_files[file];
        const QString key = keyOf(p);
        const auto at = entries.includedByKey.constFind(key);
        if (at == entries.includedByKey.constEnd()) {
            // The stored value is the entry's index in included. Entries are only appended here,
            // so the earlier indexes stay right.
            entries.includedByKey.insert(key, entries.included.size());
            entries.included.append({p, {page}});
        } else if (QStringList &pages = entries.included[*at].pages; !pages.contains(page)) {
            pages.append(page);
        }
        touch(file);
    }
    // A page with no problems of its own gets no entry. Own problems are stored even when they are
    // not listed, and then the page is not reported as changed.
    if (!own.isEmpty()) {
        m_files[page].own = own;
        if (listsOwn(page))
            touch(page);
    }
    return changed;
}

QStringList SiteCheckReport::files() const
{
    QStringList files;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        if (!it->included.isEmpty() || (!it->own.isEmpty() && listsOwn(it.key())))
            files << it.key();
    std::sort(files.begin(), files.end());
    return files;
}

QList<SiteCheckEntry> SiteCheckReport::entries(const QString &file) const
{
    const auto it = m_files.constFind(file);
    if (it == m_files.constEnd())
        return {};
    // Own entries go in first, and the stable sort keeps them ahead of included ones at the same
    // line and column.
    QList<SiteCheckEntry> entries = listsOwn(file) ? it->own : QList<SiteCheckEntry>();
    entries += it->included;
    std::stable_sort(entries.begin(), entries.end(), [](const SiteCheckEntry &a, const SiteCheckEntry &b) {
        return a.problem.line != b.problem.line ? a.problem.line < b.problem.line : a.problem.column < b.problem.column;
    });
    return entries;
}

int SiteCheckReport::problemCount() const
{
    int count = 0;
    // Counts own entries under the same condition as entries(), so the total agrees with what the
    // files list.
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        count += int(it->included.size()) + (listsOwn(it.key()) ? int(it->own.size()) : 0);
    return count;
}
