// SPDX-License-Identifier: GPL-3.0-or-later
// How the preview and the View Page window show pages. A preview file ends in ".tmp", which the
// browser engine would show as plain text, so previews are loaded through the tagsmith-preview:
// scheme, at an address in the document's folder: the page renders as the saved file would, in
// the mode its DOCTYPE asks for, its relative addresses resolved against that folder (or its own
// <base>), its web resources loaded. Pages run their scripts, but cannot open dialogs or new
// windows over the editor, nor read local files with XMLHttpRequest or fetch.
#pragma once

#include "core/TextFormat.h"

#include <QUrl>
#include <QWebEnginePage>

// Registers the scheme; must run before the browser engine starts (the first page or profile).
void RegisterPreviewScheme();
// The OpenGL context the engine's views share, when the engine was loaded after the application
// object was created (the program loads it after the splash); before the engine starts.
void ShareEngineContexts();
// Installs the scheme handler and the request guard on the default profile, once.
void InstallPreviewHandlers();

// The address a preview file is shown at: in baseFolder (the document's folder, or the default
// folder for an untitled document), decoded in the document's encoding.
QUrl PreviewUrl(const QString &previewFilePath, const QString &baseFolder, const Encoding &encoding);
// The preview file an address shows (empty when it shows none).
QString PreviewFileOf(const QUrl &url);
// A saved page's file address as the engine is sent to it, through the same scheme, so that it
// renders and loads as the preview does; any other address as it is. And back, for showing.
QUrl PageUrl(const QUrl &address);
QUrl LocalAddress(const QUrl &shown);

// Stops the view's page loading and waits, a second at most, until it has. The engine crashes
// when a page is destroyed while it is still starting a load; windows call this as they close,
// never from a destructor (the wait runs the event loop).
void SettlePage(class QWebEngineView *view);
// Tells SettlePage that a load is starting (the engine reports it only later).
void MarkLoading(class QWebEngineView *view);

// A page that shows no dialogs of its own and opens no windows.
class SilentPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit SilentPage(QObject *parent = nullptr);

protected:
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};
