// SPDX-License-Identifier: GPL-3.0-or-later
// Where a server page's site root is, and the run over the top document.
#include "core/server/ServerPage.h"

#include "core/server/JspPage.h"
#include "core/server/ServerFiles.h"
#include "core/server/SsiPage.h"

#include <QDir>
#include <QFileInfo>

namespace
{
// Whether folder is home or a folder above it.
bool HomeOrAbove(const QString &folder, const QString &home)
{
    if (home.isEmpty())
        return false;
    return folder == home || folder == QLatin1String("/") || home.startsWith(folder + QLatin1Char('/'));
}

// The folders from folder upwards that may be a root: below the home folder (or outside it).
QStringList CandidateRoots(const QString &folder, const QString &home)
{
    QStringList folders;
    for (QString f = QDir::cleanPath(folder); !HomeOrAbove(f, home);) {
        folders << f;
        const QString up = QFileInfo(f).path();
        if (up == f)
            break;
        f = up;
    }
    return folders;
}

// The folder above WEB-INF, walking up from folder; empty when there is none.
QString WebAppRoot(const QString &folder, const QString &home)
{
    for (const QString &f : CandidateRoots(folder, QDir::cleanPath(home)))
        if (QFileInfo(f + QLatin1String("/WEB-INF")).isDir())
            return f;
    return {};
}
} // namespace

QString FindSiteRoot(const QString &documentFolder, const QString &homeFolder, const QStringList &rootPaths)
{
    QStringList paths;
    for (const QString &p : rootPaths)
        if (p.startsWith(QLatin1Char('/')) && !p.split(QLatin1Char('/')).contains(QLatin1String("..")))
            paths << p;
    for (const QString &folder : CandidateRoots(documentFolder, QDir::cleanPath(homeFolder)))
        for (const QString &p : paths)
            if (QFileInfo::exists(folder + p))
                return folder;
    return QDir::cleanPath(documentFolder);
}

ServerPageOutput ProcessServerPage(const ServerPageInput &input)
{
    ServerPageOutput output;
    const QString folder = QDir::cleanPath(input.documentFolder);
    if (input.kind == ServerPageKind::None) {
        output.html = input.text;
        output.siteRoot = folder;
        if (!input.text.isEmpty())
            output.segments.append({0, input.text.size(), input.documentPath, 0, true});
        return output;
    }
    const bool ssi = input.kind == ServerPageKind::Ssi;
    const QString webApp = ssi ? QString() : WebAppRoot(folder, input.homeFolder);
    const QString root = !webApp.isEmpty() ? webApp
                                           : FindSiteRoot(folder, input.homeFolder,
                                                          ssi ? SsiRootPaths(input.text) : JspRootPaths(input.text));
    ServerPageRun run(input, root);
    run.webAppRoot = root;
    // Room for the page and a little more at once: growing a 10 MB output step by step costs more
    // than processing it.
    run.out.html.reserve(input.text.size() + input.text.size() / 8 + 4096);
    const QString path = input.documentPath.isEmpty() ? QString() : QDir::cleanPath(input.documentPath);
    const QString real = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    const ServerSource top{path, real.isEmpty() ? path : real, folder, input.text, input.documentPath};
    run.chain << top.canonical;
    if (ssi)
        ProcessSsi(run, top);
    else
        ProcessJsp(run, top, input.kind == ServerPageKind::Asp);
    output.html = std::move(run.out.html);
    output.segments = std::move(run.out.segments);
    output.filesUsed = run.files.used;
    output.siteRoot = root;
    return output;
}
