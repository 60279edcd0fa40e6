// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/server/SiteRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{
// Decides which folder is a page's site and whether the page may load a given path. PageRoot
// prefers the deepest open site and otherwise climbs to the highest marked folder below the
// boundaries; PageMayLoad then holds a path to that root, both as written and with links resolved.
// SiteHolding and SiteRefusal judge folders that might become sites. The comparisons rest on
// PathInside and HiddenBelow, which work on text alone, so the lists of sites and boundaries must
// hold clean absolute paths.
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
    // Without a root, the file's parent must be exactly top, so nothing in a subfolder passes.
    if (besideOnly)
        return QFileInfo(path).path() == top && !QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
    // The root folder itself is not loadable. Hidden names count only below top, so a site in
    // /w/.work/site can still load its own files.
    return PathInside(path, top) && path != top && !HiddenBelow(path, top);
}
} // namespace

bool PathInside(const QString &path, const QString &folder)
{
    // Appending a slash to "/" would give "//", which no clean path begins with, so the root needs
    // its own test.
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The added slash keeps /w/site2 from counting as inside /w/site.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool HiddenBelow(const QString &path, const QString &folder)
{
    // The prefix is cut by length alone, so path must already lie inside folder. For /w/.x/a/.b
    // below /w/.x, only "/a/.b" is examined.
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
        // A folder reached through a link is listed in both forms, so either spelling is
        // recognised later. The canonical form is empty when the folder does not exist.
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
    // The arguments run from boundary to folder: this asks whether the boundary lies in the
    // folder. With /home/u as boundary, /home and /home/u match but /home/u/site does not.
    for (const QString &boundary : boundaries)
        if (PathInside(boundary, clean))
            return true;
    return false;
}

std::optional<QString> OpenSiteOf(const QString &pageFolder, const QStringList &sites)
{
    const QString folder = QDir::cleanPath(pageFolder);
    std::optional<QString> deepest;
    if (folder.isEmpty())
        return deepest;
    // Sites that hold the same folder lie on one line of ancestors, so the longer path is the
    // deeper one.
    for (const QString &site : sites)
        if (PathInside(folder, site) && (!deepest || site.size() > deepest->size()))
            deepest = site;
    return deepest;
}

std::optional<QString> PageRoot(const QString &pageFolder, const QStringList &boundaries, const QStringList &sites)
{
    if (std::optional<QString> site = OpenSiteOf(pageFolder, sites))
        return site;
    const QString folder = QDir::cleanPath(pageFolder);
    if (folder.isEmpty() || IsBoundaryOrAbove(folder, boundaries))
        return std::nullopt;
    QString root = folder;
    // The climb goes on past the first marker and overwrites root, so the highest wins: with
    // markers in /w/site/a and /w/site, a page in /w/site/a/b gets /w/site. It ends at "/" at the
    // latest, which always counts as a boundary.
    for (QString f = folder; !IsBoundaryOrAbove(f, boundaries); f = QFileInfo(f).path())
        if (HoldsMarker(f))
            root = f;
    return root;
}

bool PageMayLoad(const QString &path, const QString &pageFolder, const QStringList &boundaries,
                 const QStringList &sites)
{
    return PageMayLoad(path, pageFolder, PageRoot(pageFolder, boundaries, sites));
}

QString SiteRefusal(const QString &folder, const QStringList &boundaries)
{
    const QString clean = QDir::cleanPath(folder);
    const QString name = QDir::toNativeSeparators(clean);
    if (!QDir::isAbsolutePath(clean) || !QFileInfo(clean).isDir())
        return name + QStringLiteral(" is not a folder.");
    if (clean == QLatin1String("/"))
        return QStringLiteral("The root of the file system cannot be a site. Choose the folder that holds the "
                              "site's pages.");
    const QString real = QFileInfo(clean).canonicalFilePath();
    // Only these exact folders are refused here, not what lies below them. Comparing the real path
    // too catches a link that leads to one.
    for (const char *system : {"/etc", "/usr", "/proc", "/sys", "/dev", "/boot", "/run", "/tmp"})
        if (clean == QLatin1String(system) || real == QLatin1String(system))
            return name + QStringLiteral(" is one of the system's own folders and cannot be a site. Choose the "
                                         "folder that holds the site's pages.");
    // A link may sit below the boundaries by name yet lead to the home folder, so both forms are
    // tested.
    if (IsBoundaryOrAbove(clean, boundaries) || (!real.isEmpty() && IsBoundaryOrAbove(real, boundaries)))
        return name + QStringLiteral(" holds much more than one site's files and cannot be a site. Choose the "
                                     "folder that holds the site's pages.");
    return {};
}

std::optional<QString> SiteHolding(const QString &fromRoot, const QString &root, const QStringList &boundaries)
{
    const QString rest = QDir::cleanPath(QStringLiteral("/") + fromRoot);
    // A bare "/" names no file, and a path still starting with "/.." after cleaning climbs above
    // the root.
    if (rest == QLatin1String("/") || rest.startsWith(QLatin1String("/..")) || HiddenBelow(rest, QStringLiteral("/")))
        return std::nullopt;
    if (QFileInfo::exists(QDir::cleanPath(root + rest)))
        return std::nullopt;
    // Starts at the root's parent, so the nearest holder wins. For root /w/site/pages and
    // "/inc/h.html", /w/site/inc/h.html is tried before /w/inc/h.html.
    for (QString f = QFileInfo(QDir::cleanPath(root)).path(); !IsBoundaryOrAbove(f, boundaries);
         f = QFileInfo(f).path())
        if (QFileInfo::exists(f + rest))
            return f;
    return std::nullopt;
}

bool PageMayLoad(const QString &path, const QString &pageFolder, const std::optional<QString> &root)
{
    const QString clean = QDir::cleanPath(path);
    const QString folder = QDir::cleanPath(pageFolder);
    if (!QDir::isAbsolutePath(clean) || folder.isEmpty())
        return false;
    const QString top = root ? *root : folder;
    const bool besideOnly = !root;
    // The path as written and its link target must both pass. The target is compared with the
    // root's own real path, or a site opened through a link would refuse its own files. A missing
    // file has no real path, so the written form alone decides.
    const QString real = QFileInfo(clean).canonicalFilePath();
    const QString realTop = QFileInfo(top).canonicalFilePath();
    return Within(clean, top, besideOnly) &&
           (real.isEmpty() || Within(real, realTop.isEmpty() ? top : realTop, besideOnly));
}
