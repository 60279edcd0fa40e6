// SPDX-License-Identifier: GPL-3.0-or-later
// The run over a server page's top document.
#include "core/server/ServerPage.h"

#include "core/server/JspPage.h"
#include "core/server/ServerFiles.h"
#include "core/server/SiteRoot.h"
#include "core/server/SsiPage.h"

#include <QDir>
#include <QFileInfo>

namespace
{
// The folder above WEB-INF, walking up from folder to below the boundary folders, and no higher
// than the open site holding it; empty when there is none.
QString WebAppRoot(const QString &folder, const QStringList &boundaries, const QStringList &sites)
{
    const std::optional<QString> site = OpenSiteOf(folder, sites);
    for (QString f = QDir::cleanPath(folder); !IsBoundaryOrAbove(f, boundaries); f = QFileInfo(f).path()) {
        if (QFileInfo(f + QLatin1String("/WEB-INF")).isDir())
            return f;
        if (site && f == *site)
            break;
    }
    return {};
}
} // namespace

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
    const QString webApp = ssi ? QString() : WebAppRoot(folder, input.boundaries, input.sites);
    const QString root =
        !webApp.isEmpty() ? webApp : PageRoot(folder, input.boundaries, input.sites).value_or(QString());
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
    output.notes = std::move(run.out.notes);
    output.filesUsed = run.files.used;
    output.failedIncludes = std::move(run.failedIncludes);
    output.siteRoot = root;
    return output;
}
