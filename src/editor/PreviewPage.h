// SPDX-License-Identifier: GPL-3.0-or-later
// How the preview and the View Page window show pages. A preview file ends in ".tmp", which the
// browser engine would show as plain text, so previews are loaded through the tagsmith-preview:
// scheme, at an address in the document's folder: the page renders as the saved file would, in
// the mode its DOCTYPE asks for, its relative addresses resolved against that folder (or its own
// <base>), its web resources loaded. Pages run their scripts, but cannot open dialogs or new
// windows over the editor, nor read local files with XMLHttpRequest or fetch.
#pragma once

#include "core/ServerPage.h"
#include "core/SourceLines.h"
#include "core/TextFormat.h"

#include <QHash>
#include <QStringList>

#include <QUrl>
#include <QWebEnginePage>

// Registers the scheme; must run before the browser engine starts (the first page or profile).
void RegisterPreviewScheme();
// The OpenGL context the engine's views share, when the engine was loaded after the application
// object was created (the program loads it after the splash); before the engine starts.
void ShareEngineContexts();
// Installs the scheme handler and the request guard on the default profile, once.
void InstallPreviewHandlers();

// What a preview is made from besides its file: the document's path (empty for an untitled one),
// its server-page kind, and the unsaved texts of the other open documents, by canonical path, which
// its includes, style sheets and scripts take before the disk.
struct PreviewSource {
    QString documentPath;
    ServerPageKind kind = ServerPageKind::None;
    bool everyPage = false;
    QHash<QString, QByteArray> openTexts;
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
// How the pages the engine opens from disk (View Page, a preview's frames and links) are processed.
void SetServerPageOptions(bool processOn, bool everyPage);
// The preview file an address shows (empty when it shows none).
QString PreviewFileOf(const QUrl &url);
// A saved page's file address as the engine is sent to it, through the same scheme, so that it
// renders and loads as the preview does; any other address as it is. And back, for showing.
QUrl PageUrl(const QUrl &address);
QUrl LocalAddress(const QUrl &shown);

// What the last processing of a server page's preview file was given (the preview file's bytes,
// naming the document as top) and made; none for a page shown as it is.
struct ProcessedPreview {
    QByteArray text, html;
    QString top;
    QList<ServerPageSegment> segments;
};
std::optional<ProcessedPreview> PreviewProcessed(const QString &previewFilePath);

// The document's line (or an included file's) of a line of what a preview file's page shows.
SourceLine PreviewSourceLine(const QString &previewFilePath, int line);

// Stops the view's page loading and waits, a second at most, until it has. The engine crashes
// when a page is destroyed while it is still starting a load; windows call this as they close,
// never from a destructor (the wait runs the event loop).
void SettlePage(class QWebEngineView *view);
// Tells SettlePage that a load is starting (the engine reports it only later).
void MarkLoading(class QWebEngineView *view);

// A view nobody can see gives up its page: the view is hidden (the engine discards no page that is
// shown) and the page discarded, its renderer ended; HoldPage shows the view again and brings the
// page back to life, true when it had been discarded (and so must be loaded again).
void DiscardPage(class QWebEngineView *view);
bool HoldPage(class QWebEngineView *view);

// Whether a question the engine puts through javaScriptConfirm is its own "leave this page?", which
// it asks for a page's beforeunload guard.
bool IsLeaveQuestion(const QString &message);

// A page that shows no dialogs of its own and opens no windows. Its confirm() is answered no, but
// the engine's own "leave this page?" yes: a beforeunload guard must never hold a preview (or View
// Page) on a page that the program is replacing.
class SilentPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit SilentPage(QObject *parent = nullptr);

Q_SIGNALS:
    // A script of the page threw and nothing caught it: the message, its line in source (an address).
    void scriptError(const QString &message, int line, const QString &source);

protected:
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &message) override { return IsLeaveQuestion(message); }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
    // Uncaught errors of the page's own scripts are reported; its console is not.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override;
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};
