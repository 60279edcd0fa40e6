// SPDX-License-Identifier: GPL-3.0-or-later
// The addresses a page names, as the site's files they lead to: the one under the caret (for Go to
// File), where each resolves (relative to the page, from the site's root, "..", never above the
// root), and what a file dropped into a page is written as.
#pragma once

#include "core/html/TagCase.h"

#include <QByteArray>
#include <QString>

#include <optional>

// An address in a quoted value of href, src, action, an include's file or virtual, or a JSP
// include's file or page.
struct NamedAddress {
    QString value;                // as written, without its query or fragment
    bool fromPage = false;        // an include's file="": relative to the page's folder only
    qsizetype start = 0, end = 0; // the value's bytes
};

// Every such address of the text, in order (at most limit of them).
QList<NamedAddress> NamedAddresses(const QByteArray &utf8, int limit = 2000);

// The address whose quoted value holds (or ends at) byte offset of the UTF-8 text, or none.
std::optional<NamedAddress> AddressAt(const QByteArray &utf8, qsizetype offset);

// The file an address of a page in pageFolder leads to: relative to that folder, "/" paths from
// root (a page without one: none). The result never lies above root (none when it would), and
// never above pageFolder for an address fromPage. Web addresses and other schemes lead to none.
std::optional<QString> SiteFileOf(const NamedAddress &address, const QString &pageFolder,
                                  const std::optional<QString> &root);

// A folder to offer as the site of a page outside any open site: the page names a "/" path or a
// ".." path that its root (none: its folder) does not hold and a folder above does, below the
// boundary folders. asked is the path as the page names it.
struct SiteOffer {
    QString asked, folder;
};
std::optional<SiteOffer> OfferedSite(const QList<NamedAddress> &addresses, const QString &pageFolder,
                                     const std::optional<QString> &root, const QStringList &boundaries);

// A folder as the user reads it: "~/..." below the home folder, else its path.
QString ShownFolder(const QString &folder);

// The root a page's "/" paths resolve against and why, for the user: "Site root: FOLDER (the open
// site)", "(the highest folder with a server's marker)", "(the page's own folder)", or that the
// page has none.
QString RootDescription(const QString &pageFolder, const QStringList &boundaries, const QStringList &sites);

// What a file dropped into a page in pageFolder is written as: its address relative to the page,
// or with asTag the element for its kind (an image, a style sheet, a script, else a link named
// after the file).
QString DroppedFileText(const QString &filePath, const QString &pageFolder, bool asTag, TagCase tagCase);
