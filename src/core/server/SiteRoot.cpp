// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/server/SiteRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{
bool HoldsMarker(const QString &folder)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(QStringLiteral(".htaccess"))).isFile() ||
        QFileInfo(dir.filePath(QStringLiteral("WEB-INF"))).isDir())
        return true;
    for (const char *index : {"index.html", "index.htm", "index.shtml", "index.jsp"})
        if (QFileInfo(dir.filePath(QLatin1String(index))).isFile())
            return true;
    return false;
}

// Whether path may be loaded by a page whose files come from top (the root, or its folder).
bool Within(const QString &path, const QString &top, bool besideOnly)
{
    if (besideOnly)
        return QFileInfo(path).path() == top && !QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
    return PathInside(path, top) && path != top && !HiddenBelow(path, top);
}
} // namespace

bool PathInside(const QString &path, const QString &folder)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool HiddenBelow(const QString &path, const QString &folder)
{
    const QString rest = folder == QLatin1String("/") ? path : path.mid(folder.size());
    for (const QString &part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part.startsWith(QLatin1Char('.')))
            return true;
    return false;
}

QStringList BoundaryFolders()
{
    QStringList folders{QDir::homePath(), QStringLiteral("/tmp")};
    for (const auto location :
         {QStandardPaths::DownloadLocation, QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation})
        folders << QStandardPaths::writableLocation(location);
    QStringList boundaries;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        for (const QString &form : {QDir::cleanPath(folder), QFileInfo(folder).canonicalFilePath()})
            if (!form.isEmpty() && !boundaries.contains(form))
                boundaries << form;
    }
    return boundaries;
}

bool IsBoundaryOrAbove(const QString &folder, const QStringList &boundaries)
{
    const QString clean = QDir::cleanPath(folder);
    if (clean == QLatin1String("/"))
        return true;
    for (const QString &boundary : boundaries)
        if (PathInside(boundary, clean))
            return true;
    return false;
}

std::optional<QString> PageRoot(const QString &pageFolder, const QStringList &boundaries)
{
    const QString folder = QDir::cleanPath(pageFolder);
    if (folder.isEmpty() || IsBoundaryOrAbove(folder, boundaries))
        return std::nullopt;
    QString root = folder;
    for (QString f = folder; !IsBoundaryOrAbove(f, boundaries); f = QFileInfo(f).path())
        if (HoldsMarker(f))
            root = f;
    return root;
}

bool PageMayLoad(const QString &path, const QString &pageFolder, const QStringList &boundaries)
{
    return PageMayLoad(path, pageFolder, PageRoot(pageFolder, boundaries));
}

bool PageMayLoad(const QString &path, const QString &pageFolder, const std::optional<QString> &root)
{
    const QString clean = QDir::cleanPath(path);
    const QString folder = QDir::cleanPath(pageFolder);
    if (!QDir::isAbsolutePath(clean) || folder.isEmpty())
        return false;
    const QString top = root ? *root : folder;
    const bool besideOnly = !root;
    const QString real = QFileInfo(clean).canonicalFilePath();
    const QString realTop = QFileInfo(top).canonicalFilePath();
    return Within(clean, top, besideOnly) &&
           (real.isEmpty() || Within(real, realTop.isEmpty() ? top : realTop, besideOnly));
}
