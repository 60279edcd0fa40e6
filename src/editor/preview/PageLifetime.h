// SPDX-License-Identifier: GPL-3.0-or-later
// The life of a previewed page (the preview's and View Page's): pages that show no dialogs of their
// own and open no windows, loads settled before a page goes, and pages given up while nobody sees
// them and brought back when somebody does.
#pragma once

#include <QWebEnginePage>

class QWebEngineView;

// Stops the view's page loading and waits, a second at most, until it has. The engine crashes
// when a page is destroyed while it is still starting a load; windows call this as they close,
// never from a destructor (the wait runs the event loop).
void SettlePage(QWebEngineView *view);
// Tells SettlePage that a load is starting (the engine reports it only later).
void MarkLoading(QWebEngineView *view);

// A view nobody can see gives up its page: the view is hidden (the engine discards no page that is
// shown) and the page discarded, its renderer ended; HoldPage shows the view again and brings the
// page back to life, true when it had been discarded (and so must be loaded again).
void DiscardPage(QWebEngineView *view);
bool HoldPage(QWebEngineView *view);

// A big page built out of sight: drawn as it loads, a page is laid out again for every piece of it
// that arrives (a table of a hundred thousand rows took a minute and gigabytes instead of seconds),
// so once armed, the view's page is hidden from the start of a load to its end, whatever shows the
// view meanwhile, until a load has finished well. The preview and View Page each keep one.
class OutOfSightLoading : public QObject
{
public:
    explicit OutOfSightLoading(QWebEngineView *view);
    // For the loads from now on (off again once one has loaded); the page is hidden at once, or
    // shown again when it had been hidden.
    void arm(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepHidden();

    QWebEngineView *m_view;
    bool m_armed = false;
};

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
