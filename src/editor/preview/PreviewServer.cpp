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
#include <QRandomGenerator>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QtCore/QFuture>
#include <algorithm>

// Serves previews, and the local files their pages load, under a URL scheme of the program's own.
// addPreview() registers a preview file under a path in its page's folder, and addressOf() turns
// such paths into URLs whose host is a random name for a folder; localPathOf() goes the other way
// and is what the request side builds on. requestStarted() then sends a registered preview to
// servePreview() and other requests to serveFile(). Both pass server pages through process(),
// which works on another thread and comes back to this one to reply. The free functions at the end
// reach the one server of the default profile.
const QByteArray PreviewServer::Scheme = QByteArrayLiteral("tagsmith-preview");

// The boundary folders are read once, here; addressOf() and process() go on using that list.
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

// A folder has one name as a site's root and another as the lone folder of a page without a root,
// since localPathOf() reads the paths below them differently: the keys are "+/srv/a" and
// "-/srv/a". Asking again gives the same name, so addresses already handed out go on working.
QString PreviewServer::nameOf(const Place &place)
{
    const QString key = (place.root ? QStringLiteral("+") : QStringLiteral("-")) + place.folder;
    const auto known = m_names.constFind(key);
    if (known != m_names.constEnd())
        return *known;
    // Drawn at random, so that nothing of the folder can be read from it, and a letter first, as a
    // host name has.
    QString name;
    do {
        const quint64 bits = QRandomGenerator::system()->generate64();
        // Padded to 16 digits, so 0xab gives p00000000000000ab. The digits are lower-case, as QUrl
        // makes a host, so url.host() matches the key in m_places.
        name = QStringLiteral("p") + QString::number(bits, 16).rightJustified(16, QLatin1Char('0'));
    } while (m_places.contains(name));
    m_places.insert(name, place);
    m_names.insert(key, name);
    return name;
}

// With the root /srv/site, /srv/site/a/b.html becomes the path /a/b.html under the root's name.
// Without a root, /home/x/b.html becomes /_/b.html under the name of /home/x.
QUrl PreviewServer::addressOf(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const QString folder = QFileInfo(clean).path();
    const std::optional<QString> root = PageRoot(folder, m_boundaries, m_sites);
    QUrl url;
    url.setScheme(QString::fromLatin1(Scheme));
    if (root) {
        url.setHost(nameOf({*root, true}));
        // The root "/" ends in the slash the URL path has to begin with: cutting its one character
        // off /a.html would leave a.html.
        url.setPath(*root == QLatin1String("/") ? clean : clean.mid(root->size()));
    } else {
        url.setHost(nameOf({folder, false}));
        url.setPath(QStringLiteral("/_/") + QFileInfo(clean).fileName());
    }
    return url;
}

// The reverse of addressOf(). The result is empty for another scheme, a host no name was given
// for, or a path that leaves its folder; the callers take empty as a refusal.
QString PreviewServer::localPathOf(const QUrl &url) const
{
    if (url.scheme() != QLatin1String(Scheme))
        return QString();
    const auto place = m_places.constFind(url.host());
    if (place == m_places.constEnd())
        return QString();
    QString rest = url.path();
    if (!place->root) {
        if (!rest.startsWith(QLatin1String("/_/")))
            return QString();
        // Only the first two characters go, so /_/b.html leaves /b.html with the slash that joins
        // it to the folder.
        rest = rest.mid(2);
    }
    // The engine removes ".." from the addresses a page resolves, but not from one written out in
    // full: whatever the path, it stays inside the place.
    if (!rest.startsWith(QLatin1Char('/')))
        return QString();
    // Cleaned before it is compared: /srv/site with /../x becomes /srv/x, which is outside the
    // folder, whereas the uncleaned text still begins with /srv/site.
    const QString path = QDir::cleanPath(place->folder + rest);
    return PathInside(path, place->folder) ? path : QString();
}

// The preview file may lie anywhere; it is registered as if it lay in baseFolder, so the page's
// relative links resolve against that folder. Adding one at the same place replaces the entry.
QUrl PreviewServer::addPreview(const QString &previewFilePath, const QString &baseFolder, const Encoding &encoding,
                               const PreviewSource &source)
{
    const QString pageFolder = QDir::cleanPath(baseFolder);
    const QString shownAt = QDir::cleanPath(pageFolder + QLatin1Char('/') + Folders::fileNameOf(previewFilePath));
    m_previews.insert(shownAt, {previewFilePath, encoding, pageFolder, source});
    // One set serves the whole server and each preview added replaces it; serveFile() looks there
    // before the disk.
    m_openTexts = source.openTexts;
    return addressOf(shownAt);
}

// Empty for a preview, whose path here is only the place it is registered at, and for a file that
// does not exist, as that has no canonical path.
QString PreviewServer::servedFile(const QUrl &url) const
{
    const QString path = localPathOf(url);
    if (path.isEmpty() || m_previews.contains(path))
        return QString();
    const QString allowed = allowedFile(url);
    return allowed.isEmpty() ? QString() : QFileInfo(allowed).canonicalFilePath();
}

// Holds the result of the last finished processing, so there is none before the first one ends,
// nor once the preview has been served as a plain page.
std::optional<ProcessedPreview> PreviewServer::processed(const QString &previewFilePath) const
{
    const auto it = m_processed.constFind(previewFilePath);
    return it == m_processed.constEnd() ? std::nullopt : std::optional<ProcessedPreview>(*it);
}

QString PreviewServer::previewFileOf(const QUrl &url) const
{
    const QString path = localPathOf(url);
    const auto preview = path.isEmpty() ? m_previews.constEnd() : m_previews.constFind(path);
    return preview == m_previews.constEnd() ? QString() : preview->file;
}

// These apply to the pages serveFile() handles. A preview brings its own kind and everyPage in its
// PreviewSource.
void PreviewServer::setServerPageOptions(bool processOn, bool everyPage)
{
    m_processOn = processOn;
    m_everyPage = everyPage;
}

QString PreviewServer::allowedFile(const QUrl &url) const
{
    // A name is given only for a page shown, so a file is served only when a shown page may load it:
    // inside its root, or beside a page without one.
    const QString path = localPathOf(url);
    if (path.isEmpty())
        return QString();
    // localPathOf() has just found this host, so value() returns a real entry and not a default
    // one.
    const Place place = m_places.value(url.host());
    const std::optional<QString> root = place.root ? std::optional<QString>(place.folder) : std::nullopt;
    return PageMayLoad(path, place.folder, root) ? path : QString();
}

// Previews are looked up as well as files, because requestStarted() serves them without asking
// allowedFile().
bool PreviewServer::mayServe(const QUrl &request) const
{
    const QString asked = localPathOf(request);
    return !asked.isEmpty() && (m_previews.contains(asked) || !allowedFile(request).isEmpty());
}

// Registered previews come first, so one hides a file on disk at the same path.
void PreviewServer::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    const QString path = localPathOf(url);
    const auto preview = path.isEmpty() ? m_previews.constEnd() : m_previews.constFind(path);
    if (preview != m_previews.constEnd())
        servePreview(job, *preview);
    else
        serveFile(job, url);
}

void PreviewServer::servePreview(QWebEngineUrlRequestJob *job, const Preview &preview)
{
    // Read on a worker thread: a big page's file costs the window milliseconds to read.
    QPointer<QWebEngineUrlRequestJob> target(job);
    // The worker compares the file's first bytes with this header; a file that does not begin with
    // it is denied, not shown.
    const QByteArray header = PreviewHeaderBytes(PreviewHeader(preview.file), preview.encoding);
    QtFuture::makeReadyFuture(preview.file)
        .then(QtFuture::Launch::Async,
              [header](const QString &path) -> std::pair<QWebEngineUrlRequestJob::Error, QByteArray> {
                  QFile file(path);
                  if (!file.open(QIODevice::ReadOnly))
                      return {QWebEngineUrlRequestJob::UrlNotFound, {}};
                  QByteArray page = file.readAll();
                  if (!page.startsWith(header))
                      return {QWebEngineUrlRequestJob::RequestDenied, {}};
                  return {QWebEngineUrlRequestJob::NoError, std::move(page)};
              })
        .then(this, [this, target, preview](const std::pair<QWebEngineUrlRequestJob::Error, QByteArray> &read) {
            // The engine can delete a job while the file is being read; the QPointer is then null
            // and there is nobody to answer.
            if (!target)
                return;
            if (read.first != QWebEngineUrlRequestJob::NoError) {
                target->fail(read.first);
                return;
            }
            const QByteArray &page = read.second;
            const QByteArray type = "text/html;charset=" + preview.encoding.name().toLatin1();
            if (preview.source.kind == ServerPageKind::None) {
                // The file may have been processed as a server page earlier; a result left behind
                // would have processed() describe a page no longer shown.
                m_processed.remove(preview.file);
                reply(target, type, page);
                Q_EMIT served(preview.file, page.size());
                return;
            }
            ServerPageInput input;
            input.text = page;
            input.documentPath = preview.source.documentPath;
            input.documentFolder = preview.folder;
            // A document without a path has no file to take a time from, so the present time is
            // used.
            input.lastModified = preview.source.documentPath.isEmpty()
                                     ? QDateTime::currentDateTime()
                                     : QFileInfo(preview.source.documentPath).lastModified();
            input.kind = preview.source.kind;
            input.everyPage = preview.source.everyPage;
            input.lineFeedsOnly = preview.source.lineFeedsOnly;
            // The texts are captured by value because the lookup runs on the worker thread, while
            // addPreview() may be replacing the server's own set.
            input.openText = [texts = preview.source.openTexts](const QString &path) -> std::optional<QByteArray> {
                const auto text = texts.constFind(path);
                return text == texts.constEnd() ? std::nullopt : std::optional<QByteArray>(*text);
            };
            process(target, type, input, preview.file);
        });
}

// Key is the preview file whose result is kept under it; with an empty key the page is only
// replied to, and nothing is recorded or signalled.
void PreviewServer::process(QWebEngineUrlRequestJob *job, const QByteArray &type, ServerPageInput input,
                            const QString &key)
{
    // Copied into the input, so that the worker reads no member of the server.
    input.boundaries = m_boundaries;
    input.sites = m_sites;
    QPointer<QWebEngineUrlRequestJob> target(job);
    // Both are needed when the result comes back, and input is moved away before that.
    const QByteArray text = input.text;
    const QString top = input.documentPath;
    QtFuture::makeReadyFuture(std::move(input))
        .then(QtFuture::Launch::Async, [](const ServerPageInput &in) { return ProcessServerPage(in); })
        .then(this, [this, target, type, key, text, top](const ServerPageOutput &out) {
            // Recorded even when the job has gone meanwhile; only the reply needs it.
            if (!key.isEmpty()) {
                m_filesUsed.insert(key, out.filesUsed);
                // The text before and after processing is kept together with the segments, since
                // PreviewSourceLine() needs them all to trace a line back.
                m_processed.insert(key, {text, out.html, top, out.segments});
                Q_EMIT served(key, out.html.size());
            }
            if (target)
                reply(target, type, out.html);
        });
}

void PreviewServer::reply(QWebEngineUrlRequestJob *job, const QByteArray &type, const QByteArray &page)
{
    // The engine reads the buffer after this returns, so the job owns it and takes it along when
    // it is deleted.
    auto *buffer = new QBuffer(job);
    buffer->setData(page);
    job->reply(type, buffer);
}

void PreviewServer::serveFile(QWebEngineUrlRequestJob *job, const QUrl &asked)
{
    // A file no shown page may load is not there, as a missing one is: a page learns nothing of
    // what lies outside its site.
    const QString path = allowedFile(asked);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The text held by an editor takes the place of the saved file. It is looked up by canonical
    // path, so a page that reaches the file through a symbolic link gets it too.
    const auto typed = m_openTexts.constFind(info.canonicalFilePath());
    auto *file = new QFile(path, job);
    // The file is opened only when there is no such text. One that exists but cannot be read is
    // denied, while a missing one was answered as not found above.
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
    // Images, style sheets and the like need no decoding: the open file itself goes to the engine,
    // which reads it as it needs, and the job owns it until then.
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
    // The empty key marks a page that is not a preview itself, such as one opened in a frame, so
    // process() keeps no result for it.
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

// A line of a processed page is traced through its segments, which may lead into another file; a
// page shown as it is goes through PreviewFileLine() instead.
SourceLine PreviewSourceLine(const QString &previewFilePath, int line)
{
    const auto processed = server().processed(previewFilePath);
    if (!processed)
        return PreviewFileLine(line);
    return ProcessedLine(processed->html, processed->segments, line, processed->top, processed->text,
                         [](const QString &path) {
                             QFile file(path);
                             // At most 20 MiB of a file are read (20 << 20 is 20971520 bytes), and
                             // one that cannot be opened counts as empty.
                             return file.open(QIODevice::ReadOnly) ? file.read(20 << 20) : QByteArray();
                         });
}

void SetOpenSites(const QStringList &sites)
{
    server().setOpenSites(sites);
}

void SetServerPageOptions(bool processOn, bool everyPage)
{
    server().setServerPageOptions(processOn, everyPage);
}

// Addresses that are not local files pass unchanged. addressOf() takes a path alone, so the query
// and fragment are put back afterwards.
QUrl PageUrl(const QUrl &address)
{
    if (!address.isLocalFile())
        return address;
    QUrl url = server().addressOf(address.toLocalFile());
    url.setQuery(address.query());
    url.setFragment(address.fragment());
    return url;
}

// The reverse of PageUrl(). For a preview it gives the place it is registered at in the page's
// folder, not the preview file; PreviewFileOf() gives that.
QUrl LocalAddress(const QUrl &shown)
{
    const QString path = server().localPathOf(shown);
    if (path.isEmpty())
        return shown;
    QUrl url = QUrl::fromLocalFile(path);
    url.setQuery(shown.query());
    url.setFragment(shown.fragment());
    return url;
}

QString PreviewFileOf(const QUrl &url)
{
    return server().previewFileOf(url);
}
