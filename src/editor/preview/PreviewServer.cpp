// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/PreviewServer.h"

#include "core/files/FileKinds.h"
#include "core/preview/PreviewPlan.h"
#include "core/server/SiteRoot.h"
#include "editor/preview/RequestGuard.h"
#include "platform/Folders.h"

#include <QBuffer>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QtCore/QFuture>
#include <algorithm>

const QByteArray PreviewServer::Scheme = QByteArrayLiteral("tagsmith-preview");

PreviewServer::PreviewServer(QObject *parent) : QWebEngineUrlSchemeHandler(parent), m_boundaries(BoundaryFolders()) {}

PreviewServer &PreviewServer::of(QWebEngineProfile *profile)
{
    // The server is the profile's child: found there, installed the first time.
    if (auto *server = profile->findChild<PreviewServer *>(QString(), Qt::FindDirectChildrenOnly))
        return *server;
    auto *server = new PreviewServer(profile);
    profile->installUrlSchemeHandler(Scheme, server);
    profile->setUrlRequestInterceptor(new RequestGuard(*server, profile));
    profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    return *server;
}

QString PreviewServer::localPathOf(const QUrl &url)
{
    if (url.scheme() != QLatin1String(Scheme))
        return QString();
    QUrl local = url;
    local.setScheme(QStringLiteral("file"));
    local.setQuery(QString());
    local.setFragment(QString());
    return local.toLocalFile();
}

QUrl PreviewServer::addPreview(const QString &previewFilePath, const QString &baseFolder, const Encoding &encoding,
                               const PreviewSource &source)
{
    const QString folder = baseFolder.endsWith(QLatin1Char('/')) ? baseFolder : baseFolder + QLatin1Char('/');
    QUrl url = QUrl::fromLocalFile(folder + Folders::fileNameOf(previewFilePath));
    url.setScheme(QString::fromLatin1(Scheme));
    const QString pageFolder = QDir::cleanPath(folder);
    m_previews.insert(localPathOf(url), {previewFilePath, encoding, pageFolder, source});
    m_openTexts = source.openTexts;
    m_recentFolders.removeAll(pageFolder);
    m_recentFolders.prepend(pageFolder);
    return url;
}

QString PreviewServer::servedFile(const QUrl &url) const
{
    if (url.scheme() != QLatin1String(Scheme))
        return QString();
    const QString path = localPathOf(url);
    if (path.isEmpty() || m_previews.contains(path))
        return QString();
    const QString allowed = allowedFile(path);
    return allowed.isEmpty() ? QString() : QFileInfo(allowed).canonicalFilePath();
}

std::optional<ProcessedPreview> PreviewServer::processed(const QString &previewFilePath) const
{
    const auto it = m_processed.constFind(previewFilePath);
    return it == m_processed.constEnd() ? std::nullopt : std::optional<ProcessedPreview>(*it);
}

QString PreviewServer::previewFileOf(const QUrl &url) const
{
    const auto preview = m_previews.constFind(localPathOf(url));
    return preview == m_previews.constEnd() ? QString() : preview->file;
}

void PreviewServer::setServerPageOptions(bool processOn, bool everyPage)
{
    m_processOn = processOn;
    m_everyPage = everyPage;
}

QString PreviewServer::fileFor(const QString &asked, const QString &folder, const std::optional<QString> &root,
                               bool existing, bool fromRoot) const
{
    const QString path =
        fromRoot ? (root && asked.startsWith(QLatin1Char('/')) ? QDir::cleanPath(*root + asked) : QString()) : asked;
    if (path.isEmpty() || (existing && !QFileInfo(path).isFile()) || !PageMayLoad(path, folder, root))
        return QString();
    return path;
}

QString PreviewServer::allowedFile(const QString &asked) const
{
    // The pages known to be shown: the previews, latest first, then the pages opened from them or by
    // View Page. A file is served when one of them may load it: the path as it is first, then a
    // path from the site's root ("/css/site.css"), as the server would serve it.
    QList<std::pair<QString, std::optional<QString>>> pages;
    for (const QStringList &list : {m_recentFolders, m_pageFolders})
        for (const QString &folder : list)
            if (std::none_of(pages.cbegin(), pages.cend(), [&](const auto &p) { return p.first == folder; }))
                pages.append({folder, PageRoot(folder, m_boundaries, m_sites)});
    for (const bool fromRoot : {false, true})
        for (const auto &[folder, root] : pages)
            if (const QString path = fileFor(asked, folder, root, true, fromRoot); !path.isEmpty())
                return path;
    return QString();
}

bool PreviewServer::pageMayLoad(const QUrl &page, const QUrl &request) const
{
    const QString asked = localPathOf(request);
    if (m_previews.contains(asked))
        return true;
    const QString folder = QFileInfo(localPathOf(page)).path();
    const std::optional<QString> root = PageRoot(folder, m_boundaries, m_sites);
    return !fileFor(asked, folder, root, false, false).isEmpty() ||
           !fileFor(asked, folder, root, false, true).isEmpty();
}

void PreviewServer::allowPage(const QString &path)
{
    const QString folder = QFileInfo(QDir::cleanPath(path)).path();
    if (!m_pageFolders.contains(folder))
        m_pageFolders << folder;
}

void PreviewServer::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QString path = localPathOf(job->requestUrl());
    const auto preview = m_previews.constFind(path);
    if (preview != m_previews.constEnd())
        servePreview(job, *preview);
    else
        serveFile(job, path);
}

void PreviewServer::servePreview(QWebEngineUrlRequestJob *job, const Preview &preview)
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
        m_processed.remove(preview.file);
        reply(job, type, page);
        Q_EMIT served(preview.file, page.size());
        return;
    }
    ServerPageInput input;
    input.text = page;
    input.documentPath = preview.source.documentPath;
    input.documentFolder = preview.folder;
    input.lastModified = preview.source.documentPath.isEmpty() ? QDateTime::currentDateTime()
                                                               : QFileInfo(preview.source.documentPath).lastModified();
    input.kind = preview.source.kind;
    input.everyPage = preview.source.everyPage;
    input.lineFeedsOnly = preview.source.lineFeedsOnly;
    input.openText = [texts = preview.source.openTexts](const QString &path) -> std::optional<QByteArray> {
        const auto text = texts.constFind(path);
        return text == texts.constEnd() ? std::nullopt : std::optional<QByteArray>(*text);
    };
    process(job, type, input, preview.file);
}

void PreviewServer::process(QWebEngineUrlRequestJob *job, const QByteArray &type, ServerPageInput input,
                            const QString &key)
{
    input.boundaries = m_boundaries;
    input.sites = m_sites;
    QPointer<QWebEngineUrlRequestJob> target(job);
    const QByteArray text = input.text;
    const QString top = input.documentPath;
    QtFuture::makeReadyFuture(std::move(input))
        .then(QtFuture::Launch::Async, [](const ServerPageInput &in) { return ProcessServerPage(in); })
        .then(this, [this, target, type, key, text, top](const ServerPageOutput &out) {
            if (!key.isEmpty()) {
                m_filesUsed.insert(key, out.filesUsed);
                m_processed.insert(key, {text, out.html, top, out.segments});
                Q_EMIT served(key, out.html.size());
            }
            if (target)
                reply(target, type, out.html);
        });
}

void PreviewServer::reply(QWebEngineUrlRequestJob *job, const QByteArray &type, const QByteArray &page)
{
    auto *buffer = new QBuffer(job);
    buffer->setData(page);
    job->reply(type, buffer);
}

void PreviewServer::serveFile(QWebEngineUrlRequestJob *job, const QString &asked)
{
    // A file no shown page may load is not there, as a missing one is: a page learns nothing of
    // what lies outside its site.
    const QString path = asked.isEmpty() ? QString() : allowedFile(asked);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // A page opened from a shown one (a link, a frame) loads from its own site in turn.
    if (IsPageFile(info.fileName()))
        allowPage(path);
    const auto typed = m_openTexts.constFind(info.canonicalFilePath());
    auto *file = new QFile(path, job);
    if (typed == m_openTexts.constEnd() && !file->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Server pages are pages, whatever the shared MIME database calls them (it would have the
    // engine download a .jsp file rather than show it).
    const bool page = IsServedAsHtml(info.fileName());
    const ServerPageKind kind = ServerPageKindOf(info.fileName(), m_processOn, m_everyPage);
    const QString mime = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
    const bool html = page || mime == QLatin1String("text/html") || mime == QLatin1String("application/xhtml+xml");
    if (kind == ServerPageKind::None && !html) {
        const QByteArray type = mime.toLatin1();
        if (typed != m_openTexts.constEnd())
            reply(job, type, *typed);
        else
            job->reply(type, file);
        return;
    }
    // A page is decoded as its document would be: UTF-8 without a declared charset, else what it
    // declares, else the legacy encoding; as the preview shows it.
    const QByteArray text = typed != m_openTexts.constEnd() ? *typed : file->readAll();
    file->close();
    const QByteArray type = (page ? QByteArrayLiteral("text/html") : mime.toLatin1()) +
                            ";charset=" + ReadDocumentText(text).format.encoding.name().toLatin1();
    if (kind == ServerPageKind::None) {
        reply(job, type, text);
        return;
    }
    ServerPageInput input;
    input.text = text;
    input.documentPath = info.absoluteFilePath();
    input.documentFolder = info.absolutePath();
    input.lastModified = info.lastModified();
    input.kind = kind;
    input.everyPage = m_everyPage;
    process(job, type, input, QString());
}

namespace
{
PreviewServer &server()
{
    return PreviewServer::of(QWebEngineProfile::defaultProfile());
}
} // namespace

QUrl PreviewUrl(const QString &previewFilePath, const QString &baseFolder, const Encoding &encoding,
                const PreviewSource &source)
{
    return server().addPreview(previewFilePath, baseFolder, encoding, source);
}

QStringList PreviewFilesUsed(const QString &previewFilePath)
{
    return server().filesUsed(previewFilePath);
}

QString PreviewServedFile(const QUrl &url)
{
    return server().servedFile(url);
}

std::optional<ProcessedPreview> PreviewProcessed(const QString &previewFilePath)
{
    return server().processed(previewFilePath);
}

SourceLine PreviewSourceLine(const QString &previewFilePath, int line)
{
    const auto processed = server().processed(previewFilePath);
    if (!processed)
        return PreviewFileLine(line);
    return ProcessedLine(processed->html, processed->segments, line, processed->top, processed->text,
                         [](const QString &path) {
                             QFile file(path);
                             return file.open(QIODevice::ReadOnly) ? file.read(20 << 20) : QByteArray();
                         });
}

void AllowShownPage(const QString &path)
{
    server().allowPage(path);
}

void SetOpenSites(const QStringList &sites)
{
    server().setOpenSites(sites);
}

void SetServerPageOptions(bool processOn, bool everyPage)
{
    server().setServerPageOptions(processOn, everyPage);
}

QUrl PageUrl(const QUrl &address)
{
    if (!address.isLocalFile())
        return address;
    // The address has no authority ("tagsmith-preview:/path", as a preview's own): with an empty one
    // ("tagsmith-preview:///path") the engine takes the path's first folder for a host and resolves
    // the page's "/css/site.css" to a file in that folder.
    QUrl url = QUrl::fromLocalFile(address.toLocalFile());
    url.setScheme(QString::fromLatin1(PreviewServer::Scheme));
    url.setAuthority(QString());
    url.setQuery(address.query());
    url.setFragment(address.fragment());
    return url;
}

QUrl LocalAddress(const QUrl &shown)
{
    if (shown.scheme() != QLatin1String(PreviewServer::Scheme))
        return shown;
    QUrl url = shown;
    url.setScheme(QStringLiteral("file"));
    return url;
}

QString PreviewFileOf(const QUrl &url)
{
    return server().previewFileOf(url);
}
