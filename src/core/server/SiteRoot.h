// SPDX-License-Identifier: GPL-3.0-or-later
// Where a page's site begins, and what a previewed page may load. A page names paths, and a page
// may come from a download: what it names never reaches outside its site, nor a hidden file.
//
// The root of a page in an open site (a folder the user opened as a site) is that site's folder, the
// deepest open site holding the page. The root of a page outside any open site: walking up from the page's folder, and
// never reaching a boundary folder (the home folder, the desktop's Downloads, Desktop and Documents folders, /tmp) or
// anything above one, the highest folder that holds a server tree's marker (an .htaccess file, a WEB-INF folder, or an
// index page: index.html, index.htm, index.shtml, index.jsp); else the page's own folder; and no root at all when the
// page's own folder is a boundary folder or above one. Includes and "/" paths resolve against the root.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Whether path is folder or lies below it, and whether a name below folder begins with "." (both
// paths clean and absolute).
bool PathInside(const QString &path, const QString &folder);
bool HiddenBelow(const QString &path, const QString &folder);

// This user's boundary folders, cleaned, with their real paths where those differ.
QStringList BoundaryFolders();

// Whether folder is a boundary folder or above one (the file system's root is above them all).
bool IsBoundaryOrAbove(const QString &folder, const QStringList &boundaries);

// The deepest of the open sites (clean, absolute folders) that holds pageFolder, or none.
std::optional<QString> OpenSiteOf(const QString &pageFolder, const QStringList &sites);

// The root of a page in pageFolder, as above.
std::optional<QString> PageRoot(const QString &pageFolder, const QStringList &boundaries,
                                const QStringList &sites = {});

// Why folder cannot be opened as a site (the empty text when it can): it is the file system's root,
// a boundary folder or above one, or one of the system's own folders.
QString SiteRefusal(const QString &folder, const QStringList &boundaries);

// For a page outside any open site whose root does not hold a file it names from the root
// (fromRoot, such as "/inc/header.html"): the folder above the root, below the boundary folders,
// that does hold it (the nearest), or none.
std::optional<QString> SiteHolding(const QString &fromRoot, const QString &root, const QStringList &boundaries);

// Whether a page in pageFolder may load the file at path: inside its root or, without one, inside
// its folder or below it (only beside it when the folder is a boundary folder or above one); never
// a hidden file or folder, and never a file whose real path (through links) is elsewhere.
bool PageMayLoad(const QString &path, const QString &pageFolder, const QStringList &boundaries,
                 const QStringList &sites = {});
// The same for a page whose root (PageRoot) is known already.
bool PageMayLoad(const QString &path, const QString &pageFolder, const std::optional<QString> &root);
