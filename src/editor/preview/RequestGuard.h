// SPDX-License-Identifier: GPL-3.0-or-later
// The guard every request of a previewed page passes. Scripts must not read local files, so
// XMLHttpRequest and fetch to local addresses are refused; a page loads local files only through
// the preview's scheme (never file:), and only what its own site may give it (SiteRoot.h): the
// address a frame, script, style sheet or image is asked at names the site it comes from.
#pragma once

#include <QWebEngineUrlRequestInterceptor>

class PreviewServer;

class RequestGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    RequestGuard(const PreviewServer &server, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent), m_server(server)
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    const PreviewServer &m_server;
};
