// SPDX-License-Identifier: GPL-3.0-or-later
// The ids a link's fragment can land on: the id of any element and the name of an <a>, as the
// browser finds them for "page.html#part". MissingFiles uses them to report a link to a part of a
// page that no longer exists; a check of many pages keeps each target's ids once (PageIdCache).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

struct PageIds {
    QSet<QString> ids;
    // The page has server code or include directives, which may write ids the text does not show.
    bool serverWritten = false;
};

// The ids of the page's markup (UTF-8 or any ASCII-compatible encoding), in no order.
PageIds IdsOfMarkup(const QByteArray &text);

// Whether the fragment ("part", without "#", percent escapes read) names nothing a browser scrolls
// to: no element with that id or <a> with that name, and not "top" or empty, which every page has.
bool FragmentMissing(const PageIds &page, const QString &fragment);

// The ids of page files, each file read once (an editor's unsaved text before the disk), decoded as
// File Open decodes it. Not safe across threads.
class PageIdCache
{
public:
    // openTexts: the unsaved texts by canonical path, as their files would hold them; it must outlive the cache.
    explicit PageIdCache(const QHash<QString, QByteArray> *openTexts = nullptr) : m_openTexts(openTexts) {}

    // The ids of the file at this path (a regular file, at most 20 MB), or none when it cannot be read.
    const PageIds *idsOf(const QString &path);

private:
    const QHash<QString, QByteArray> *m_openTexts = nullptr;
    QHash<QString, std::optional<PageIds>> m_pages; // by canonical path
};
