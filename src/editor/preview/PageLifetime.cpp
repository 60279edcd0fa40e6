// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/PageLifetime.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEngineView>

#include <utility>

namespace
{
const char *const Loading = "loading";
}

OutOfSightLoading::OutOfSightLoading(QWebEngineView *view) : QObject(view), m_view(view)
{
    // Made before the view's owner listens to its loads, so that a loaded page is drawn before the
    // owner acts on it.
    connect(view, &QWebEngineView::loadStarted, this, &OutOfSightLoading::keepHidden);
    connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // A load cut short keeps the next one out of sight, should the engine report that one as
        // starting afresh.
        if (!m_armed)
            return;
        m_view->page()->setVisible(m_view->isVisible());
        if (ok)
            m_armed = false;
    });
    view->installEventFilter(this);
}

void OutOfSightLoading::arm(bool on)
{
    const bool was = std::exchange(m_armed, on);
    if (on || was)
        m_view->page()->setVisible(!on && m_view->isVisible());
}

void OutOfSightLoading::keepHidden()
{
    if (m_armed)
        m_view->page()->setVisible(false);
}

bool OutOfSightLoading::eventFilter(QObject *watched, QEvent *event)
{
    // A view shown makes its page visible after this: a page still to be loaded is hidden again.
    if (watched == m_view && event->type() == QEvent::Show && m_armed)
        QMetaObject::invokeMethod(this, &OutOfSightLoading::keepHidden, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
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
