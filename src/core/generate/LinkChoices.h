// SPDX-License-Identifier: GPL-3.0-or-later
// The files and folders offered inside an attribute that names a file (href, src, an include's
// file): those of the folder the value typed so far leads to, seen from the page's folder,
// written as the page's links are (LinkPath.h). Reading a folder may be slow (a network share),
// so the editor calls this away from its window's thread.
#pragma once

#include <QList>
#include <QString>

struct LinkChoice {
    QString text; // the name as the link writes it: escaped, with "/" after a folder
    bool folder = false;
    bool operator==(const LinkChoice &) const = default;
};

// The folder whose entries are offered for the value typed so far: the page's folder, then the
// folders the value's part up to its last "/" names (escapes undone). Empty for values that are
// no relative path (a web address, a path from the site's root).
QString LinkChoicesFolder(const QString &pageFolder, const QString &typed);

// The entries of the folder, hidden ones left out: folders then files, each by name in any letter
// case; with imagesFirst (an image's source) the pictures before the folders.
QList<LinkChoice> LinkChoices(const QString &folder, bool imagesFirst);
