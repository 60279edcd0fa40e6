// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's own address scheme and what serves it. A preview file ends in ".tmp", which the
// browser engine would show as plain text, so previews are loaded through the tagsmith-preview:
// scheme, at an address in the document's folder: the page renders as the saved file would, in
// the mode its DOCTYPE asks for, its relative addresses resolved against that folder (or its own
// <base>), its web resources loaded. One PreviewServer per browser profile serves them, and the
// files their pages ask for; the functions below reach the default profile's.
//
// An address names no folder of the disk: a page's script can read its own address (and send it
// anywhere), so its authority is a name made up for this run that stands for the page's root, and
// its path is the page's path inside that root: tagsmith-preview://<name>/docs/page.html. A "/"
// path then resolves in the root, and ".." never climbs above it. A page without a root (one in
// the home folder, say) stands at tagsmith-preview://<name>/_/page.html, its name standing for the
// page's folder, so that its "/" paths name nothing.
#pragma once

#include "core/preview/SourceLines.h"
#include "core/server/ServerPage.h"
#include "core/text/TextFormat.h"

#include <QHash>
#include <QMimeDatabase>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

class QWebEngineProfile;
class QWebEngineUrlRequestJob;

// What a preview is made from besides its file: the document's path (empty for an untitled one),
// its server-page kind, and the unsaved texts of the other open documents, by canonical path, which
// its includes, style sheets and scripts take before the disk.
struct PreviewSource {
    QString documentPath;
    ServerPageKind kind = ServerPageKind::None;
    bool everyPage = false;
    bool lineFeedsOnly = false; // the document's file breaks its lines with LF alone (ServerPage.h)
    QHash<QString, QByteArray> openTexts;
};

// What the last processing of a server page's preview file was given (the preview file's bytes,
// naming the document as top) and made; none for a page shown as it is.
struct ProcessedPreview {
    QByteArray text, html;
    QString top;
    QList<ServerPageSegment> segments;
};

// Serves the preview files where their documents are, and what their pages ask for beside them.
// A preview stands at an address in its document's folder (an untitled document's in the default
// folder), so the page's relative addresses resolve as they would for the saved file, and a <base>
// of the page's own wins; nothing is put before the page's DOCTYPE.
class PreviewServer : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    static const QByteArray Scheme;

    // The profile's server, installed on it (with the request guard) the first time it is asked for.
    static PreviewServer &of(QWebEngineProfile *profile);
    // The local path an address of the scheme names, clean and inside the folder its name stands
    // for (empty for any other address, a name this server did not give, or a path that would
    // leave that folder).
    QString localPathOf(const QUrl &url) const;
    // The address a page at this local path (absolute) is shown at, inside its root (SiteRoot.h).
    QUrl addressOf(const QString &path);

    // The address a preview file is shown at (see PreviewUrl below), remembered for serving it.
    QUrl addPreview(const QString &previewFilePath, const QString &baseFolder, const Encoding &encoding,
                    const PreviewSource &source);
    QStringList filesUsed(const QString &previewFilePath) const { return m_filesUsed.value(previewFilePath); }
    QString servedFile(const QUrl &url) const;
    std::optional<ProcessedPreview> processed(const QString &previewFilePath) const;
    QString previewFileOf(const QUrl &url) const;
    void setServerPageOptions(bool processOn, bool everyPage);
    void setOpenSites(const QStringList &sites) { m_sites = sites; }
    // Whether an address may be loaded by the page that asks for it: a preview, or a file the place
    // its name stands for gives (a page can name no other place than its own, whose name it reads in
    // its own address).
    bool mayServe(const QUrl &request) const;

    void requestStarted(QWebEngineUrlRequestJob *job) override;

Q_SIGNALS:
    // A preview's page went to the engine: this many bytes (after processing, for a server page).
    void served(const QString &previewFile, qint64 bytes);

private:
    explicit PreviewServer(QObject *parent);

    struct Preview {
        QString file;
        Encoding encoding;
        QString folder; // where the page stands
        PreviewSource source;
    };
    // What the name in an address stands for: a page's root, or the folder of a page without one.
    struct Place {
        QString folder;
        bool root = true;
    };

    // The name that stands for this place in addresses, made the first time it is asked for.
    QString nameOf(const Place &place);
    // The file at this address that a page of its place may load (SiteRoot.h), empty for none.
    QString allowedFile(const QUrl &url) const;
    // Only the program's own preview files are served as previews: the header names the file itself.
    void servePreview(QWebEngineUrlRequestJob *job, const Preview &preview);
    // A server page is processed on a worker thread; the engine waits for its answer, the program
    // does not. A request the engine dropped meanwhile gets none.
    void process(QWebEngineUrlRequestJob *job, const QByteArray &type, ServerPageInput input, const QString &key);
    // What a page loads from its folder (images, style sheets, scripts, frames, the pages its links
    // lead to), as a browser loads the files beside a saved page.
    void serveFile(QWebEngineUrlRequestJob *job, const QUrl &asked);
    static void reply(QWebEngineUrlRequestJob *job, const QByteArray &type, const QByteArray &page);

    QHash<QString, Preview> m_previews;      // by the local path their address names
    QHash<QString, Place> m_places;          // by the name that stands for them
    QHash<QString, QString> m_names;         // the names, by place ("+" or "-" and its folder)
    QHash<QString, QStringList> m_filesUsed; // by preview file: what its processing read
    // By preview file: what its processing was given and made, to tell where a line came from.
    QHash<QString, ProcessedPreview> m_processed;
    // The unsaved texts of open documents as the latest preview was made (by canonical path): a
    // style sheet or script typed in another window is served as it stands there.
    QHash<QString, QByteArray> m_openTexts;
    QStringList m_boundaries;                     // this user's boundary folders (SiteRoot.h), found once
    QStringList m_sites;                          // the open sites
    bool m_processOn = true, m_everyPage = false; // for pages served from disk
    QMimeDatabase m_types;
};

// The address a preview file is shown at: in baseFolder (the document's folder, or the default
// folder for an untitled document), decoded in the document's encoding. A server page is
// processed as its server would send it (ServerPage.h) on a worker thread, as the engine asks for
// it: nothing waits for it here.
QUrl PreviewUrl(const QString &previewFilePath, const QString &baseFolder, const Encoding &encoding,
                const PreviewSource &source = {});
// The files the last processing of this preview file read or looked at (its includes).
QStringList PreviewFilesUsed(const QString &previewFilePath);
// The file (canonical) that a preview's page is served at this address: a style sheet, script,
// image or frame beside it or from its site's root; empty for a preview itself or another address.
QString PreviewServedFile(const QUrl &url);
// The sites the user opened: a page in one has it for its root.
void SetOpenSites(const QStringList &sites);
// How the pages the engine opens from disk (View Page, a preview's frames and links) are processed.
void SetServerPageOptions(bool processOn, bool everyPage);
// The preview file an address shows (empty when it shows none).
QString PreviewFileOf(const QUrl &url);
// A saved page's file address as the engine is sent to it, through the same scheme, so that it
// renders and loads from its own site as the preview does (View Page); any other address as it is.
// And back, for showing: the file address an address of the scheme stands for.
QUrl PageUrl(const QUrl &address);
QUrl LocalAddress(const QUrl &shown);

std::optional<ProcessedPreview> PreviewProcessed(const QString &previewFilePath);

// The document's line (or an included file's) of a line of what a preview file's page shows.
SourceLine PreviewSourceLine(const QString &previewFilePath, int line);
