// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/QuietStart.h"

#include "editor/preview/PreviewPane.h"

#include <Qsci/qsciscintillabase.h>

#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <utility>

#include <time.h>

namespace
{
// The window counts as idle once its UI thread has used under a quarter of the time of each of a
// few ticks in a row (asleep in between, whatever woke it).
constexpr int Tick = 25;
constexpr double BusyShare = 0.25;
constexpr int QuietTicks = 3;
constexpr int LoadLimit = 30000;
// Text that is never painted (its window hidden), or a window never idle, holds the work back no
// longer than this.
constexpr int WaitLimit = 4000;

// Processor time the calling thread has used, in ms.
double threadMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
} // namespace

QuietStart::QuietStart(QWidget *text, PreviewPane *pane, QObject *parent)
    : QObject(parent), m_pane(pane), m_tick(new QTimer(this)), m_loadLimit(new QTimer(this))
{
    m_tick->setSingleShot(true);
    m_tick->setTimerType(Qt::PreciseTimer);
    m_tick->setInterval(Tick);
    connect(m_tick, &QTimer::timeout, this, &QuietStart::tick);
    if (auto *box = qobject_cast<QsciScintillaBase *>(text))
        connect(box, &QsciScintillaBase::SCN_PAINTED, this, [this] { m_painted = true; });
    m_loadLimit->setSingleShot(true);
    m_loadLimit->setInterval(LoadLimit);
    connect(m_loadLimit, &QTimer::timeout, this, &QuietStart::loaded);
    connect(pane->view(), &QWebEngineView::loadFinished, this, &QuietStart::loaded);
    connect(pane, &PreviewPane::recovered, this, &QuietStart::loaded);
}

bool QuietStart::waiting() const
{
    return bool(m_idleWork) || bool(m_loadWork);
}

void QuietStart::cancel()
{
    m_tick->stop();
    m_loadLimit->stop();
    m_idleWork = nullptr;
    m_loadWork = nullptr;
}

void QuietStart::whenIdle(std::function<void()> work)
{
    const bool started = bool(m_idleWork);
    m_idleWork = std::move(work);
    if (started)
        return;
    m_quietTicks = 0;
    m_waitBegan.start();
    m_since.start();
    m_threadMs = threadMs();
    m_tick->start();
}

void QuietStart::tick()
{
    const double used = threadMs();
    const double share = (used - m_threadMs) / double(std::max<qint64>(1, m_since.elapsed()));
    const bool waitedLong = m_waitBegan.elapsed() > WaitLimit;
    m_quietTicks = share < BusyShare && m_painted ? m_quietTicks + 1 : 0;
    if (m_quietTicks < QuietTicks && !waitedLong) {
        m_since.start();
        m_threadMs = used;
        m_tick->start();
        return;
    }
    if (auto work = std::exchange(m_idleWork, nullptr))
        work();
}

void QuietStart::afterLoad(std::function<void()> work)
{
    // A preview nobody sees loads nothing until it is seen again.
    if (!m_pane->seen()) {
        work();
        return;
    }
    m_loadWork = std::move(work);
    m_loadLimit->start();
}

void QuietStart::loaded()
{
    m_loadLimit->stop();
    if (auto work = std::exchange(m_loadWork, nullptr))
        work();
}
