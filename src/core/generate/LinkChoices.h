// SPDX-License-Identifier: GPL-3.0-or-later
// The files and folders offered inside an attribute that names a file (href, src, action, a style
// sheet's url(, an include's file or virtual): those of the folder the value typed so far leads
// to, seen from the page's folder or, for a value that begins with "/", from the site's root,
// written as the page's links are (LinkPath.h). The one listing of a folder's entries for links:
// what the program offers for a link comes from here. Reading a folder may be slow (a network
// share), so the editor calls this away from its window's thread.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct LinkChoice {
    QString text; // the name as the link writes it: escaped, with "/" after a folder
    bool folder = false;
    bool operator==(const LinkChoice &) const = default;
};

// The folder whose entries are offered for the value typed so far: the page's folder (the root for
// a value that begins with "/"), then the folders the value's part up to its last "/" names
// (escapes undone, ".." a folder up; never above the root for a "/" path, as a server reads it).
// Empty for values that are no path (a web address, "//host/"), and for "/" paths of a page with
// no root.
QString LinkChoicesFolder(const QString &pageFolder, const QString &typed,
                          const std::optional<QString> &root = std::nullopt);

// The entries of the folder: folders then files, each by name in any letter case; with
// imagesFirst (an image's source) the pictures before the folders. Hidden entries and the
// program's own preview files (PreviewPlan.h) are left out.
QList<LinkChoice> LinkChoices(const QString &folder, bool imagesFirst);
