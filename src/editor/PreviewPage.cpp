// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PreviewPage.h"

#include "core/PreviewPlan.h"
#include "platform/Folders.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace
{
const QByteArray Scheme = QByteArrayLiteral("tagsmith-preview");

class PreviewSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // The encoding each preview file is written in, so the page is decoded as the editor holds it.
    QHash<QString, Encoding> encodings;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString path = PreviewFileOf(job->requestUrl());
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        QByteArray page = file.readAll();
        // Only the program's own preview files are served: the header names the file itself.
        const Encoding encoding = encodings.value(path, Encoding::Utf8);
        const QByteArray header = EncodeText(PreviewHeader(path), encoding) + "\r\n";
        if (!page.startsWith(header)) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // After the header comment, so that the page's first node is still the header.
        const QByteArray base = "<base href=\"" + QUrl::fromLocalFile(Folders::folderOf(path)).toEncoded() + "\">";
        page.insert(header.size(), base);
        auto *buffer = new QBuffer(job);
        buffer->setData(page);
        job->reply(encoding == Encoding::Utf8 ? QByteArrayLiteral("text/html;charset=utf-8")
                                              : QByteArrayLiteral("text/html;charset=iso-8859-1"),
                   buffer);
    }
};

// Scripts must not read local files: XMLHttpRequest and fetch to local addresses are refused.
class LocalReadGuard : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QString scheme = info.requestUrl().scheme();
        const bool local = scheme == QLatin1String("file") || scheme == QLatin1String(Scheme);
        if (local && info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr)
            info.block(true);
    }
};
} // namespace

void RegisterPreviewScheme()
{
    QWebEngineUrlScheme scheme(Scheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void InstallPreviewHandlers()
{
    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    if (profile->urlSchemeHandler(Scheme))
        return;
    profile->installUrlSchemeHandler(Scheme, new PreviewSchemeHandler(profile));
    profile->setUrlRequestInterceptor(new LocalReadGuard(profile));
    profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
}

void SetPreviewEncoding(const QString &previewFilePath, Encoding encoding)
{
    InstallPreviewHandlers();
    auto *handler = const_cast<PreviewSchemeHandler *>(
        static_cast<const PreviewSchemeHandler *>(QWebEngineProfile::defaultProfile()->urlSchemeHandler(Scheme)));
    handler->encodings.insert(previewFilePath, encoding);
}

QUrl PreviewUrl(const QString &previewFilePath)
{
    QUrl url = QUrl::fromLocalFile(previewFilePath);
    url.setScheme(QString::fromLatin1(Scheme));
    return url;
}

QString PreviewFileOf(const QUrl &url)
{
    if (url.scheme() != QLatin1String(Scheme))
        return QString();
    QUrl local = url;
    local.setScheme(QStringLiteral("file"));
    local.setQuery(QString());
    local.setFragment(QString());
    const QString path = local.toLocalFile();
    return path.endsWith(QLatin1String(".tmp")) ? path : QString();
}

namespace
{
const char *const Loading = "loading";
}

SilentPage::SilentPage(QObject *parent) : QWebEnginePage(parent)
{
    connect(this, &QWebEnginePage::loadStarted, this, [this] { setProperty(Loading, true); });
    connect(this, &QWebEnginePage::loadFinished, this, [this] { setProperty(Loading, false); });
}

void MarkLoading(QWebEngineView *view)
{
    if (view && view->page())
        view->page()->setProperty(Loading, true);
}

void SettlePage(QWebEngineView *view)
{
    QWebEnginePage *page = view ? view->page() : nullptr;
    if (!page || !page->property(Loading).toBool())
        return;
    QEventLoop loop;
    QObject::connect(page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
