// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's own address scheme and what serves it. A preview file ends in ".tmp", which the
// browser engine would show as plain text, so previews are loaded through the tagsmith-preview:
// scheme, at an address in the document's folder: the page renders as the saved file would, in
// the mode its DOCTYPE asks for, its relative addresses resolved against that folder (or its own
// <base>), its web resources loaded. One PreviewServer per browser profile serves them, and the
// files their pages ask for; the functions below reach the default profile's.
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
    // The local path an address of the scheme names (empty for any other address).
    static QString localPathOf(const QUrl &url);

    // The address a preview file is shown at (see PreviewUrl below), remembered for serving it.
    QUrl addPreview(const QString &previewFilePath, const QString &baseFolder, const Encoding &encoding,
                    const PreviewSource &source);
    QStringList filesUsed(const QString &previewFilePath) const { return m_filesUsed.value(previewFilePath); }
    QString servedFile(const QUrl &url) const;
    std::optional<ProcessedPreview> processed(const QString &previewFilePath) const;
    QString previewFileOf(const QUrl &url) const;
    void setServerPageOptions(bool processOn, bool everyPage);
    void setOpenSites(const QStringList &sites) { m_sites = sites; }
    // Whether the page at this address may load the one at request: another preview, or a file its
    // site gives it.
    bool pageMayLoad(const QUrl &page, const QUrl &request) const;
    // A page the user opens (View Page): it may load from its own site as a preview does.
    void allowPage(const QString &path);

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

    // The file a request for this path is served from: the path itself, or a path from the site's
    // root ("/css/site.css") resolved against a shown page's root; empty when no shown page may load
    // it (SiteRoot.h).
    QString allowedFile(const QString &asked) const;
    // What a page in folder (with that root) is given for the path asked: the path itself, or with
    // fromRoot the path from its site's root; empty when the page may not load it or, with existing,
    // when no such file is there.
    QString fileFor(const QString &asked, const QString &folder, const std::optional<QString> &root, bool existing,
                    bool fromRoot) const;
    // Only the program's own preview files are served as previews: the header names the file itself.
    void servePreview(QWebEngineUrlRequestJob *job, const Preview &preview);
    // A server page is processed on a worker thread; the engine waits for its answer, the program
    // does not. A request the engine dropped meanwhile gets none.
    void process(QWebEngineUrlRequestJob *job, const QByteArray &type, ServerPageInput input, const QString &key);
    // What a page loads from its folder (images, style sheets, scripts, frames, the pages its links
    // lead to), as a browser loads the files beside a saved page.
    void serveFile(QWebEngineUrlRequestJob *job, const QString &asked);
    static void reply(QWebEngineUrlRequestJob *job, const QByteArray &type, const QByteArray &page);

    QHash<QString, Preview> m_previews;      // by the path of their address
    QStringList m_recentFolders;             // the previews' folders, the latest first
    QHash<QString, QStringList> m_filesUsed; // by preview file: what its processing read
    // By preview file: what its processing was given and made, to tell where a line came from.
    QHash<QString, ProcessedPreview> m_processed;
    // The unsaved texts of open documents as the latest preview was made (by canonical path): a
    // style sheet or script typed in another window is served as it stands there.
    QHash<QString, QByteArray> m_openTexts;
    QStringList m_pageFolders;                    // the folders of the other pages shown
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
// A page the user opens from disk (View Page) may load from its own site, as a preview does.
void AllowShownPage(const QString &path);
// The sites the user opened: a page in one has it for its root.
void SetOpenSites(const QStringList &sites);
// How the pages the engine opens from disk (View Page, a preview's frames and links) are processed.
void SetServerPageOptions(bool processOn, bool everyPage);
// The preview file an address shows (empty when it shows none).
QString PreviewFileOf(const QUrl &url);
// A saved page's file address as the engine is sent to it, through the same scheme, so that it
// renders and loads as the preview does; any other address as it is. And back, for showing.
QUrl PageUrl(const QUrl &address);
QUrl LocalAddress(const QUrl &shown);

std::optional<ProcessedPreview> PreviewProcessed(const QString &previewFilePath);

// The document's line (or an included file's) of a line of what a preview file's page shows.
SourceLine PreviewSourceLine(const QString &previewFilePath, int line);
