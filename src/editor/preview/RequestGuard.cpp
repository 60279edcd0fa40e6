// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/RequestGuard.h"

#include "editor/preview/PreviewServer.h"

void RequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QString scheme = info.requestUrl().scheme();
    const bool local = scheme == QLatin1String("file") || scheme == QLatin1String(PreviewServer::Scheme);
    if (local && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr)
        info.block(true);
}
