// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/RequestGuard.h"

#include "editor/preview/PreviewServer.h"

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl request = info.requestUrl();
    const QString scheme = request.scheme();
    if (scheme == QLatin1String("file")) {
        info.block(true);
        return;
    }
    if (scheme != QLatin1String(PreviewServer::Scheme))
        return;
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr) {
        info.block(true);
        return;
    }
    // A page itself, at the top: the server serves only what a shown page may open.
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        return;
    if (!m_server.mayServe(request))
        info.block(true);
}
