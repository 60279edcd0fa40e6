// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PreviewPage.h"

#include "core/PreviewPlan.h"
#include "platform/Folders.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QOpenGLContext>
#include <QPointer>
#include <QtCore/QFuture>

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
        QString folder; // where the page stands
        PreviewSource source;
    };
    QHash<QString, Preview> previews;      // by the path of their address
    QStringList recentFolders;             // the previews' folders, the latest first
    QHash<QString, QStringList> filesUsed; // by preview file: what its processing read
    // By preview file: what its processing was given and made, to tell where a line came from.
    QHash<QString, ProcessedPreview> processed;
    // The unsaved texts of open documents as the latest preview was made (by canonical path): a
    // style sheet or script typed in another window is served as it stands there.
    QHash<QString, QByteArray> openTexts;
    bool processOn = true, everyPage = false; // for pages served from disk

    // A path from the site's root ("/css/site.css") as the server would serve it: from the nearest
    // folder above a preview's page in which it exists (never the home folder or above it).
    QString rooted(const QString &path) const
    {
        for (const QString &folder : recentFolders) {
            const QString root = FindSiteRoot(folder, QDir::homePath(), {path});
            const QString candidate = QDir::cleanPath(root + path);
            if (candidate.startsWith(root + QLatin1Char('/')) && QFileInfo(candidate).isFile())
                return candidate;
        }
        return QString();
    }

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
        const QByteArray type = "text/html;charset=" + preview.encoding.name().toLatin1();
        if (preview.source.kind == ServerPageKind::None) {
            processed.remove(preview.file);
            reply(job, type, page);
            return;
        }
        ServerPageInput input;
        input.text = page;
        input.documentPath = preview.source.documentPath;
        input.documentFolder = preview.folder;
        input.lastModified = preview.source.documentPath.isEmpty()
                                 ? QDateTime::currentDateTime()
                                 : QFileInfo(preview.source.documentPath).lastModified();
        input.kind = preview.source.kind;
        input.everyPage = preview.source.everyPage;
        input.openText = [texts = preview.source.openTexts](const QString &path) -> std::optional<QByteArray> {
            const auto text = texts.constFind(path);
            return text == texts.constEnd() ? std::nullopt : std::optional<QByteArray>(*text);
        };
        process(job, type, input, preview.file);
    }

    // A server page is processed on a worker thread; the engine waits for its answer, the program
    // does not. A request the engine dropped meanwhile gets none.
    void process(QWebEngineUrlRequestJob *job, const QByteArray &type, ServerPageInput input, const QString &key)
    {
        input.homeFolder = QDir::homePath();
        QPointer<QWebEngineUrlRequestJob> target(job);
        const QByteArray text = input.text;
        const QString top = input.documentPath;
        QtFuture::makeReadyFuture(std::move(input))
            .then(QtFuture::Launch::Async, [](const ServerPageInput &in) { return ProcessServerPage(in); })
            .then(this, [this, target, type, key, text, top](const ServerPageOutput &out) {
                if (!key.isEmpty()) {
                    filesUsed.insert(key, out.filesUsed);
                    processed.insert(key, {text, out.html, top, out.segments});
                }
                if (target)
                    reply(target, type, out.html);
            });
    }

    static void reply(QWebEngineUrlRequestJob *job, const QByteArray &type, const QByteArray &page)
    {
        auto *buffer = new QBuffer(job);
        buffer->setData(page);
        job->reply(type, buffer);
    }

    // What a page loads from its folder (images, style sheets, scripts, frames, the pages its links
    // lead to), as a browser loads the files beside a saved page.
    void serveFile(QWebEngineUrlRequestJob *job, const QString &asked)
    {
        const QString path = asked.isEmpty() || QFileInfo(asked).isFile() ? asked : rooted(asked);
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const auto typed = openTexts.constFind(info.canonicalFilePath());
        auto *file = new QFile(path, job);
        if (typed == openTexts.constEnd() && !file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // Server pages are pages, whatever the shared MIME database calls them (it would have the
        // engine download a .jsp file rather than show it).
        static const QStringList pageEndings{QStringLiteral("shtml"), QStringLiteral("shtm"), QStringLiteral("stm"),
                                             QStringLiteral("jsp"),   QStringLiteral("jspf"), QStringLiteral("asp"),
                                             QStringLiteral("phtml")};
        const bool page = pageEndings.contains(info.suffix().toLower());
        const ServerPageKind kind = ServerPageKindOf(info.fileName(), processOn, everyPage);
        if (kind == ServerPageKind::None) {
            const QByteArray type =
                page ? QByteArrayLiteral("text/html")
                     : m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1();
            if (typed != openTexts.constEnd())
                reply(job, type, *typed);
            else
                job->reply(type, file);
            return;
        }
        ServerPageInput input;
        input.text = typed != openTexts.constEnd() ? *typed : file->readAll();
        file->close();
        input.documentPath = info.absoluteFilePath();
        input.documentFolder = info.absolutePath();
        input.lastModified = info.lastModified();
        input.kind = kind;
        input.everyPage = everyPage;
        process(job, QByteArrayLiteral("text/html"), input, QString());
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

QUrl PreviewUrl(const QString &previewFilePath, const QString &baseFolder, const Encoding &encoding,
                const PreviewSource &source)
{
    const QString folder = baseFolder.endsWith(QLatin1Char('/')) ? baseFolder : baseFolder + QLatin1Char('/');
    QUrl url = QUrl::fromLocalFile(folder + Folders::fileNameOf(previewFilePath));
    url.setScheme(QString::fromLatin1(Scheme));
    PreviewSchemeHandler *h = handler();
    const QString pageFolder = QDir::cleanPath(folder);
    h->previews.insert(localPathOf(url), {previewFilePath, encoding, pageFolder, source});
    h->openTexts = source.openTexts;
    h->recentFolders.removeAll(pageFolder);
    h->recentFolders.prepend(pageFolder);
    return url;
}

QStringList PreviewFilesUsed(const QString &previewFilePath)
{
    return handler()->filesUsed.value(previewFilePath);
}

QString PreviewServedFile(const QUrl &url)
{
    if (url.scheme() != QLatin1String(Scheme))
        return QString();
    const QString path = localPathOf(url);
    PreviewSchemeHandler *h = handler();
    if (path.isEmpty() || h->previews.contains(path))
        return QString();
    return QFileInfo(QFileInfo(path).isFile() ? path : h->rooted(path)).canonicalFilePath();
}

std::optional<ProcessedPreview> PreviewProcessed(const QString &previewFilePath)
{
    const auto &processed = handler()->processed;
    const auto it = processed.constFind(previewFilePath);
    return it == processed.constEnd() ? std::nullopt : std::optional<ProcessedPreview>(*it);
}

SourceLine PreviewSourceLine(const QString &previewFilePath, int line)
{
    const auto &processed = handler()->processed;
    const auto it = processed.constFind(previewFilePath);
    if (it == processed.constEnd())
        return PreviewFileLine(line);
    return ProcessedLine(it->html, it->segments, line, it->top, it->text, [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(20 << 20) : QByteArray();
    });
}

void SetServerPageOptions(bool processOn, bool everyPage)
{
    handler()->processOn = processOn;
    handler()->everyPage = everyPage;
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

bool IsLeaveQuestion(const QString &message)
{
    // The engine's text, in the language it is shown in.
    return message ==
           QCoreApplication::translate(
               "QWebEnginePage", "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

SilentPage::SilentPage(QObject *parent) : QWebEnginePage(parent)
{
    connect(this, &QWebEnginePage::loadStarted, this, [this] { setProperty(Loading, true); });
    connect(this, &QWebEnginePage::loadFinished, this, [this] { setProperty(Loading, false); });
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] { setProperty(Loading, false); });
}

void SilentPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                          const QString &source)
{
    // What the engine writes for an exception no script caught; console.error() writes what it is given.
    if (level == ErrorMessageLevel && message.startsWith(QLatin1String("Uncaught ")))
        Q_EMIT scriptError(message, line, source);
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

void DiscardPage(QWebEngineView *view)
{
    view->hide();
    QWebEnginePage *page = view->page();
    if (page->lifecycleState() == QWebEnginePage::LifecycleState::Discarded)
        return;
    // A page is not ended while it is still starting a load.
    SettlePage(view);
    if (view->isHidden()) // and not shown again meanwhile
        page->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
}

bool HoldPage(QWebEngineView *view)
{
    view->show();
    QWebEnginePage *page = view->page();
    if (page->lifecycleState() == QWebEnginePage::LifecycleState::Active)
        return false;
    page->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    return true;
}
