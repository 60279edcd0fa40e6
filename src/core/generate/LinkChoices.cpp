// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/generate/LinkChoices.h"

#include "core/files/FileKinds.h"
#include "core/generate/LinkPath.h"
#include "core/preview/PreviewPlan.h"

#include <QDir>
#include <QUrl>

#include <algorithm>

// Only the part of the value up to its last "/" picks the folder; what follows is a name still
// being typed and is ignored here. "../img/ph" typed in a page in /site/pages gives /site/img.
QString LinkChoicesFolder(const QString &pageFolder, const QString &typed, const std::optional<QString> &root)
{
    if (typed.contains(QLatin1Char(':')) || typed.contains(QLatin1Char('?')) || typed.contains(QLatin1Char('#')) ||
        typed.startsWith(QLatin1String("//")))
        return {};
    const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
    // The value is cut before its escapes are undone, so "a%20b/c" leads to the folder "a b".
    const QString path = slash < 0 ? QString() : QUrl::fromPercentEncoding(typed.first(slash + 1).toUtf8());
    if (!typed.startsWith(QLatin1Char('/'))) {
        if (pageFolder.isEmpty())
            return {};
        return QDir::cleanPath(QDir(pageFolder).filePath(path.isEmpty() ? QStringLiteral(".") : path));
    }
    if (!root || root->isEmpty())
        return {};
    // From the root down, ".." going up no further than the root.
    QStringList folders;
    // For "/a/../../b/" the first ".." removes "a", the second finds nothing to remove and is
    // dropped, and the result is the root's folder "b".
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("..")) {
            if (!folders.isEmpty())
                folders.removeLast();
        } else if (segment != QLatin1String("."))
            folders.append(segment);
    }
    return QDir::cleanPath(*root + QLatin1Char('/') + folders.join(QLatin1Char('/')));
}

QList<LinkChoice> LinkChoices(const QString &folder, bool imagesFirst)
{
    // An empty path would make QDir read the program's current folder, so it is answered before
    // the listing.
    if (folder.isEmpty())
        return {};
    // Sorted by name alone, with folders and files mixed; the grouping is done by rank below. A
    // folder that does not exist gives an empty list.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QList<LinkChoice> choices;
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && entry.fileName().endsWith(QLatin1String(".tmp")) && IsPreviewFile(entry.filePath()))
            continue;
        // The "/" is added after escaping, so a folder "my pics" is offered as "my%20pics/".
        choices.append(
            {EscapeLinkSegment(entry.fileName()) + (entry.isDir() ? QStringLiteral("/") : QString()), entry.isDir()});
    }
    // Whole groups in order, names in order within each (the sort is stable).
    auto rank = [&](const LinkChoice &c) {
        // Pictures are 0, folders 1 and other files 2; without imagesFirst a picture ranks as any
        // other file.
        return imagesFirst && !c.folder && IsImageFile(c.text) ? 0 : c.folder ? 1 : 2;
    };
    std::stable_sort(choices.begin(), choices.end(),
                     [&](const LinkChoice &a, const LinkChoice &b) { return rank(a) < rank(b); });
    return choices;
}
