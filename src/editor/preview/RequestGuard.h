// SPDX-License-Identifier: GPL-3.0-or-later
// The guard every request of a previewed page passes: scripts must not read local files, so
// XMLHttpRequest and fetch to local addresses (file: and the preview's scheme) are refused.
#pragma once

#include <QWebEngineUrlRequestInterceptor>

class RequestGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};
