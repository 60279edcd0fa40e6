// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/PreviewPane.h"

#include "core/preview/PreviewPlan.h"
#include "editor/preview/EngineSetup.h"
#include "editor/preview/PageChannel.h"
#include "editor/preview/PageLifetime.h"
#include "editor/preview/PageScripts.h"
#include "editor/preview/PreviewServer.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <QVariant>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>
#include <utility>

#include <csignal>
#include <sys/types.h>

namespace
{
bool keepCovered = false;

// How often a page that could be scrolled to its place is asked again to go there, a tenth of a
// second apart (a view only just shown again may not take the scroll yet), and how often one still
// loading is: on a busy machine a page is parsed and laid out slowly, and its load's end may have
// been reported for a load that the next one cut short.
constexpr int ScrollBackTries = 20;
constexpr int ScrollBackLoadingTries = 600;

const char *const Notice = "<!DOCTYPE html><html><body style=\"font:13px sans-serif;color:#555;margin:1em\">"
                           "<p>This page stopped answering (a script that never ends?), so its preview was "
                           "stopped. It will be tried again after the next change.</p></body></html>";
} // namespace

PreviewPane::PreviewPane(QWidget *parent) : QObject(parent)
{
    InstallPreviewHandlers();
    // A page is given time by the size of what it loads: a small server page may include megabytes.
    connect(&PreviewServer::of(QWebEngineProfile::defaultProfile()), &PreviewServer::served, this,
            [this](const QString &previewFile, qint64 bytes) {
                if (previewFile == m_file)
                    m_channel->setPageSize(std::max(m_pageSize, bytes));
            });
    m_view = new QWebEngineView(parent);
    m_view->setObjectName(QStringLiteral("browser"));
    auto *page = new SilentPage(m_view);
    m_view->setPage(page);
    connect(page, &SilentPage::scriptError, this, &PreviewPane::scriptError);
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->installEventFilter(this);
    m_channel = new PageChannel(m_view, this);
    connect(m_channel, &PageChannel::hung, this, &PreviewPane::onHung);
    m_aliveCheck = new QTimer(this);
    m_aliveCheck->setSingleShot(true);
    m_aliveCheck->setInterval(PageChannel::AnswerTime);
    connect(m_aliveCheck, &QTimer::timeout, this, &PreviewPane::checkAlive);
    m_outOfSight = new OutOfSightLoading(m_view);
    connect(m_view, &QWebEngineView::loadFinished, this, &PreviewPane::restoreScroll);
    connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, this, &PreviewPane::onRendererGone);

    // Whether the preview can be seen is looked at once the windows are done changing (a window
    // switched to comes to the front and is maximised in steps).
    m_sightCheck = new QTimer(this);
    m_sightCheck->setSingleShot(true);
    m_sightCheck->setInterval(0);
    connect(m_sightCheck, &QTimer::timeout, this, &PreviewPane::checkSight);
    for (QWidget *w = parent; w && !m_window; w = w->parentWidget())
        m_window = qobject_cast<QMdiSubWindow *>(w);
    if (m_window) {
        m_window->installEventFilter(this);
        connect(m_window, &QMdiSubWindow::windowStateChanged, m_sightCheck, qOverload<>(&QTimer::start));
    }
}

void PreviewPane::show(const QString &previewFile, const QUrl &address, bool navigatePending, const QString &header)
{
    if (m_settled)
        return;
    // Another document (after Save As) starts at the top; the same one keeps its place.
    if (previewFile != m_scrollFile) {
        m_scroll = QPointF();
        m_scrollFile = previewFile;
    }
    m_file = previewFile;
    m_pageSize = QFileInfo(previewFile).size();
    m_channel->setPageSize(m_pageSize);
    m_address = address;
    m_header = header;
    m_reloadedAfterCrash = false;
    m_aliveCheck->stop();
    if (!m_seen) {
        // Nobody sees it: shown when it can be seen again.
        m_showOnReturn = true;
        return;
    }
    if (m_view->url().isEmpty() || m_ending != Ending::None) {
        // Nothing shown yet (or a page being ended): nothing to ask, the file is loaded afresh.
        if (m_ending == Ending::ThenNotice)
            m_ending = Ending::ThenShowAgain;
        if (m_ending == Ending::None)
            load(true, true);
        return;
    }
    m_checkingAfterLoad = false;
    if (m_placePending) {
        // A load that puts the page back where it was is under way: its place is known, and a page
        // still loading would report its top.
        load(true, true);
        return;
    }
    m_channel->ask(PageScript("place"), QWebEngineScript::MainWorld, [this, navigatePending](const QVariant &result) {
        takePlace(result);
        load(PreviewPlan::Navigates(navigatePending, result.toList().value(0).toString(), m_header), true);
    });
}

void PreviewPane::takePlace(const QVariant &probed)
{
    // The scroll position counts only while the page is still this preview, and not while a load
    // is yet to put it back where it was.
    if (m_placePending)
        return;
    const QVariantList values = probed.toList();
    if (values.value(0).toString() == m_header)
        m_scroll = QPointF(values.value(1).toDouble(), values.value(2).toDouble());
}

void PreviewPane::onHung()
{
    if (m_settled)
        return;
    // A page that hangs as it loads (a script that never ends) would keep a core busy until the
    // next change: it is ended, and a notice stands in for it. One that hangs later is ended and
    // the new text shown afresh.
    m_ending = m_checkingAfterLoad ? Ending::ThenNotice : Ending::ThenShowAgain;
    endRenderer();
}

void PreviewPane::load(bool navigate, bool checkAfterwards)
{
    MarkLoading(m_view);
    m_placePending = !m_scroll.isNull();
    ++m_loads;
    const bool big = m_pageSize >= StandInSize;
    if (big && m_placePending)
        coverWhileLoading();
    else
        dropStandIn();
    m_outOfSight->arm(big);
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    m_loadStarted = started;
    const bool fresh = std::exchange(m_bypassCache, false);
    if (fresh && m_view->url() == m_address)
        m_view->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    else if (navigate)
        m_view->load(m_address);
    else
        m_view->page()->triggerAction(QWebEnginePage::Reload);
    if (checkAfterwards)
        m_aliveCheck->start();
    Q_EMIT shown(navigate);
}

void PreviewPane::checkAlive()
{
    m_checkingAfterLoad = true;
    m_channel->ask(QStringLiteral("1"), QWebEngineScript::ApplicationWorld,
                   [this](const QVariant &) { m_checkingAfterLoad = false; });
}

void PreviewPane::endRenderer()
{
    const qint64 pid = m_view->page()->renderProcessPid();
    if (pid > 0 && ::kill(pid_t(pid), SIGKILL) == 0)
        return; // onRendererGone follows
    onRendererGone();
}

void PreviewPane::onRendererGone()
{
    if (m_settled)
        return;
    m_channel->forget();
    m_aliveCheck->stop();
    m_checkingAfterLoad = false;
    dropStandIn();
    if (!m_seen) {
        // Whatever it was, the page is shown afresh when it can be seen again.
        m_ending = Ending::None;
        m_showOnReturn = !m_file.isEmpty();
        discard();
        return;
    }
    const Ending ending = m_ending;
    m_ending = Ending::None;
    if (ending == Ending::ThenNotice || (ending == Ending::None && m_reloadedAfterCrash)) {
        m_view->setHtml(QString::fromLatin1(Notice));
    } else if (!m_file.isEmpty()) {
        // A renderer that died by itself (out of memory, killed) gets one more try per update.
        if (ending == Ending::None)
            m_reloadedAfterCrash = true;
        load(true, true);
    }
    Q_EMIT recovered();
}

void PreviewPane::restoreScroll(bool ok)
{
    // A load cut short by the next one (the engine's own reload of a page coming back from being
    // discarded, cut short by the preview's) has put nothing back yet.
    if (!ok)
        return;
    if (m_settled || m_scroll.isNull() || PreviewFileOf(m_view->url()) != m_scrollFile) {
        m_placePending = false;
        dropStandIn();
        return;
    }
    scrollBack(++m_scrollBacks, ScrollBackTries, ScrollBackLoadingTries);
}

void PreviewPane::coverWhileLoading()
{
    if (m_standIn || !m_seen || !m_view->isVisible() || m_view->url().isEmpty())
        return;
    m_standIn = new QLabel(m_view);
    m_standIn->setObjectName(QStringLiteral("standIn"));
    m_standIn->setPixmap(m_view->grab());
    m_standIn->setGeometry(m_view->rect());
    m_standIn->installEventFilter(this);
    m_standIn->show();
    m_standIn->raise();
}

void PreviewPane::dropStandIn()
{
    if (!m_standIn)
        return;
    m_standIn->hide();
    m_standIn->deleteLater();
    m_standIn = nullptr;
}

void PreviewPane::scrollBack(int run, int tries, int loadingTries)
{
    // The place stays the known one (no probe takes it) until the page is there or, loaded, cannot
    // scroll that far. Answers: 2 there; 1 loaded and too short (scrolled as far as it goes); 3
    // loaded and not taking the scroll yet; 0 still loading, its document not there yet (the one
    // shown began before the latest load did: a load's end may come while the next is under way).
    const QString script = PageScript("scroll-back", {m_scroll.x(), m_scroll.y(), m_loadStarted - 5});
    QPointer<PreviewPane> self = this;
    m_channel->ask(script, QWebEngineScript::MainWorld, [self, run, tries, loadingTries](const QVariant &answer) {
        if (!self || self->m_settled || run != self->m_scrollBacks)
            return;
        const int state = answer.toInt();
        const int triesLeft = state == 3 ? tries - 1 : tries;
        const int loadingLeft = state == 0 ? loadingTries - 1 : loadingTries;
        if (state == 1 || state == 2 || triesLeft <= 0 || loadingLeft <= 0) {
            self->m_placePending = false;
            self->dropStandIn();
            return;
        }
        QTimer::singleShot(100, self, [self, run, triesLeft, loadingLeft] {
            if (self && !self->m_settled && self->m_seen && run == self->m_scrollBacks)
                self->scrollBack(run, triesLeft, loadingLeft);
        });
    });
}

void PreviewPane::detach()
{
    m_channel->detach();
    m_aliveCheck->stop();
    m_sightCheck->stop();
    m_settled = true;
    dropStandIn();
    m_view->page()->disconnect(this);
    if (m_area)
        m_area->disconnect(this);
}

void PreviewPane::settle()
{
    detach();
    SettlePage(m_view);
}

void PreviewPane::setInLayout(bool inLayout)
{
    m_inLayout = inLayout;
    m_sightCheck->start();
}

bool PreviewPane::WindowSeen(const QMdiSubWindow *window)
{
    if (window->isMinimized())
        return false;
    const QMdiArea *area = window->mdiArea();
    if (!area)
        return true;
    const QList<QMdiSubWindow *> order = area->subWindowList(QMdiArea::StackingOrder);
    for (qsizetype i = order.indexOf(const_cast<QMdiSubWindow *>(window)) + 1; i > 0 && i < order.size(); ++i)
        if (order[i]->isMaximized() && !order[i]->isHidden())
            return false;
    return true;
}

bool PreviewPane::eventFilter(QObject *watched, QEvent *event)
{
    // The window is given to an area after the pane is made, and may be moved to another.
    if (watched == m_window && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        watchArea();
    // The picture is of the page as it was: the view at another size, or the user reaching for the
    // page, shows the page as it is.
    if ((watched == m_view && event->type() == QEvent::Resize) ||
        (watched == m_standIn && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel))) {
        const bool reached = watched == m_standIn;
        dropStandIn();
        return reached;
    }
    return QObject::eventFilter(watched, event);
}

void PreviewPane::watchArea()
{
    QMdiArea *area = m_window->mdiArea();
    if (area != m_area) {
        if (m_area)
            m_area->disconnect(this);
        m_area = area;
        if (area)
            connect(area, &QMdiArea::subWindowActivated, this, &PreviewPane::watchArea);
    }
    // A window maximised, minimised or restored changes what the others can see.
    if (area)
        for (QMdiSubWindow *other : area->subWindowList())
            connect(other, &QMdiSubWindow::windowStateChanged, m_sightCheck, qOverload<>(&QTimer::start),
                    Qt::UniqueConnection);
    m_sightCheck->start();
}

void PreviewPane::KeepCoveredPages(bool keep)
{
    keepCovered = keep;
}

void PreviewPane::checkSight()
{
    setSeen(m_inLayout && (!m_window || WindowSeen(m_window) || (keepCovered && !m_window->isMinimized())));
}

void PreviewPane::setSeen(bool seen)
{
    if (m_settled || seen == m_seen)
        return;
    m_seen = seen;
    if (!seen) {
        // The engine discards no page that is shown, and a covered view counts as shown.
        m_view->hide();
        m_aliveCheck->stop();
        m_checkingAfterLoad = false;
        dropStandIn();
        if (m_view->url().isEmpty()) {
            discard();
            return;
        }
        // Where the page was scrolled to is asked first: it comes back there.
        m_channel->ask(PageScript("place"), QWebEngineScript::MainWorld, [this](const QVariant &result) {
            takePlace(result);
            discard();
        });
        return;
    }
    // The engine may have made the page active again as its view showed, reloading what it last
    // held: the preview file is shown afresh either way.
    HoldPage(m_view);
    if (m_showOnReturn && m_ending == Ending::None) {
        m_showOnReturn = false;
        m_reloadedAfterCrash = false;
        load(true, true);
    }
}

void PreviewPane::discard()
{
    if (m_seen || m_settled)
        return;
    m_channel->forget();
    DiscardPage(m_view);
    m_showOnReturn = m_showOnReturn || !m_file.isEmpty();
}
