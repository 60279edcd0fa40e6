// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PreviewPage.h"

#include "core/PreviewPlan.h"
#include "platform/BrowserEnvironment.h"
#include "platform/Folders.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QOpenGLContext>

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

// The local path an address of the scheme names.
QString localPathOf(const QUrl &url)
{
    if (url.scheme() != QLatin1String(Scheme))
        return QString();
    QUrl local = url;
    local.setScheme(QStringLiteral("file"));
    local.setQuery(QString());
    local.setFragment(QString());
    return local.toLocalFile();
}

// Serves the preview files where their documents are, and what their pages ask for beside them.
// A preview stands at an address in its document's folder (an untitled document's in the default
// folder), so the page's relative addresses resolve as they would for the saved file, and a <base>
// of the page's own wins; nothing is put before the page's DOCTYPE.
class PreviewSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    struct Preview {
        QString file;
        Encoding encoding;
    };
    QHash<QString, Preview> previews; // by the path of their address

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString path = localPathOf(job->requestUrl());
        const auto preview = previews.constFind(path);
        if (preview != previews.constEnd())
            servePreview(job, *preview);
        else
            serveFile(job, path);
    }

private:
    // Only the program's own preview files are served as previews: the header names the file itself.
    void servePreview(QWebEngineUrlRequestJob *job, const Preview &preview)
    {
        QFile file(preview.file);
        if (!file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray page = file.readAll();
        if (!page.startsWith(PreviewHeaderBytes(PreviewHeader(preview.file), preview.encoding))) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        auto *buffer = new QBuffer(job);
        buffer->setData(page);
        job->reply("text/html;charset=" + preview.encoding.name().toLatin1(), buffer);
    }

    // What a page loads from its folder (images, style sheets, scripts, frames, the pages its links
    // lead to), as a browser loads the files beside a saved page.
    void serveFile(QWebEngineUrlRequestJob *job, const QString &path)
    {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *file = new QFile(path, job);
        if (!file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        job->reply(m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1(), file);
    }

    QMimeDatabase m_types;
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
    // Not a local scheme: such a page loads web resources as any page does without being given
    // access to every origin, and each of its addresses is an origin of its own, so a local file in a
    // frame shows but cannot be read by the page's scripts.
    scheme.setFlags(QWebEngineUrlScheme::NoAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Qt's own, for a context every other one shares; what the engine calls as it is loaded with the
// application, were it loaded then.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

void ShareEngineContexts()
{
    if (QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts) || QOpenGLContext::globalShareContext())
        return;
    auto *shared = new QOpenGLContext(QCoreApplication::instance());
    shared->create();
    qt_gl_set_global_share_context(shared);
    QuietMessages meant("Attribute Qt::AA_ShareOpenGLContexts must be set before");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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

namespace
{
PreviewSchemeHandler *handler()
{
    InstallPreviewHandlers();
    return const_cast<PreviewSchemeHandler *>(
        static_cast<const PreviewSchemeHandler *>(QWebEngineProfile::defaultProfile()->urlSchemeHandler(Scheme)));
}
} // namespace

QUrl PreviewUrl(const QString &previewFilePath, const QString &baseFolder, const Encoding &encoding)
{
    const QString folder = baseFolder.endsWith(QLatin1Char('/')) ? baseFolder : baseFolder + QLatin1Char('/');
    QUrl url = QUrl::fromLocalFile(folder + Folders::fileNameOf(previewFilePath));
    url.setScheme(QString::fromLatin1(Scheme));
    handler()->previews.insert(localPathOf(url), {previewFilePath, encoding});
    return url;
}

QUrl PageUrl(const QUrl &address)
{
    if (!address.isLocalFile())
        return address;
    QUrl url = address;
    url.setScheme(QString::fromLatin1(Scheme));
    return url;
}

QUrl LocalAddress(const QUrl &shown)
{
    if (shown.scheme() != QLatin1String(Scheme))
        return shown;
    QUrl url = shown;
    url.setScheme(QStringLiteral("file"));
    return url;
}

QString PreviewFileOf(const QUrl &url)
{
    const auto &previews = handler()->previews;
    const auto preview = previews.constFind(localPathOf(url));
    return preview == previews.constEnd() ? QString() : preview->file;
}

namespace
{
const char *const Loading = "loading";
}

SilentPage::SilentPage(QObject *parent) : QWebEnginePage(parent)
{
    connect(this, &QWebEnginePage::loadStarted, this, [this] { setProperty(Loading, true); });
    connect(this, &QWebEnginePage::loadFinished, this, [this] { setProperty(Loading, false); });
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] { setProperty(Loading, false); });
}

void MarkLoading(QWebEngineView *view)
{
    if (view && view->page())
        view->page()->setProperty(Loading, true);
}

namespace
{
// Runs the event loop, user input aside, until the condition's signal came or the time is up.
template <typename Signal> void waitFor(QWebEnginePage *page, Signal signal, int ms)
{
    QEventLoop loop;
    QObject::connect(page, signal, &loop, &QEventLoop::quit);
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void SettlePage(QWebEngineView *view)
{
    QWebEnginePage *page = view ? view->page() : nullptr;
    if (!page || !page->property(Loading).toBool())
        return;
    // A page may wait for a web server that never answers: stopping it ends the load at once.
    page->triggerAction(QWebEnginePage::Stop);
    if (page->property(Loading).toBool())
        waitFor(page, &QWebEnginePage::loadFinished, 1000);
}
