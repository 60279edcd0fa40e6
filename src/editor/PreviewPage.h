// SPDX-License-Identifier: GPL-3.0-or-later
// How the preview and the View Page window show pages. A preview file ends in ".tmp", which the
// browser engine would show as plain text, so previews are loaded through the tagsmith-preview:
// scheme, which serves only the program's own preview files, as HTML, with the document's folder
// as their base so that images and style sheets beside the document still load. Pages run their
// scripts, but cannot open dialogs or new windows over the editor, nor read local files with
// XMLHttpRequest or fetch.
#pragma once

#include "core/TextFormat.h"

#include <QUrl>
#include <QWebEnginePage>

// Registers the scheme; must run before the QApplication is created.
void RegisterPreviewScheme();
// Installs the scheme handler and the request guard on the default profile, once.
void InstallPreviewHandlers();

// The encoding a preview file is written in, for the engine to decode it so.
void SetPreviewEncoding(const QString &previewFilePath, Encoding encoding);

// The preview file's address, and the file an address names (empty when it names none).
QUrl PreviewUrl(const QString &previewFilePath);
QString PreviewFileOf(const QUrl &url);

// Waits, a few seconds at most, until the view's page has finished loading. The engine crashes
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
