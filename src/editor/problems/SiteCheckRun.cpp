// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/problems/SiteCheckRun.h"

#include "core/files/FileKinds.h"
#include "core/text/SiteSearch.h"
#include "editor/problems/ProblemList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

namespace
{
// The listing's own thread: the shared pool stays free for what typing needs.
QThreadPool &ListingThreads()
{
    // Built at first use and shared by all runs, so a listing can go on after the run that asked
    // for it is gone.
    static QThreadPool pool;
    return pool;
}

// At most this many pages go to one helper: enough that starting it (a fork of the editor) costs
// little beside them, few enough that the helpers share the last of the work.
constexpr int MaxBatch = 1000;
} // namespace

// One child process and its share of the pages. pages holds indices into m_pages in the order they
// were sent, and reported counts the results taken so far, so pages[reported] is the page the
// helper is on. The reader is kept between reads because output arrives in pieces.
struct SiteCheckRun::Helper {
    QProcess *process = nullptr;
    QTimer *limit = nullptr;
    QList<int> pages;
    int reported = 0;
    PageBatchReader reader;
};

SiteCheckRun::SiteCheckRun(Options options, QObject *parent) : QObject(parent), m_options(std::move(options)) {}

SiteCheckRun::~SiteCheckRun()
{
    // Disconnected first, so that a kill does not run helperEnded, which would change m_helpers
    // during this loop. The processes are children of this object and are deleted with it;
    // finished is not emitted.
    for (const auto &helper : m_helpers) {
        helper->process->disconnect(this);
        helper->process->kill();
        helper->process->waitForFinished(1000);
    }
}

void SiteCheckRun::start()
{
    m_running = true;
    // The run may be deleted while the listing goes on. The result is therefore posted to the
    // application object, and self is looked at only there, on the UI thread, where it cannot
    // vanish between the test and the call.
    QPointer<SiteCheckRun> self = this;
    ListingThreads().start([self, folder = m_options.folder] {
        SkippedFiles skipped;
        QStringList pages, canonical;
        for (const QString &file : SiteFilesToSearch(folder, {}, skipped))
            if (IsPageFile(QFileInfo(file).fileName())) {
                pages << file;
                const QString real = QFileInfo(file).canonicalFilePath();
                // The canonical path is empty for a file that has gone meanwhile. Falling back to
                // the listed path keeps both lists the same length, so that one index serves both.
                canonical << (real.isEmpty() ? file : real);
            }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, pages, canonical, linksOut = skipped.outside] {
                if (self && self->m_running)
                    self->pagesListed(pages, canonical, linksOut);
            },
            Qt::QueuedConnection);
    });
}

void SiteCheckRun::pagesListed(const QStringList &pages, const QStringList &canonical, int linksOut)
{
    m_pages = pages;
    m_canonical = canonical;
    for (int i = 0; i < pages.size(); ++i)
        m_queue << i;
    Q_EMIT listed(int(pages.size()), linksOut);
    if (!m_running)
        return; // stopped by a receiver
    launch();
    // With no pages nothing is launched, and no helper's end would ever finish the run, so it ends
    // here as complete.
    if (m_helpers.empty())
        end(false);
}

void SiteCheckRun::launch()
{
    // By default a quarter of the processors, from 1 to 4: 2 give one helper, 12 give three, 32
    // give four.
    const int most = m_options.helpers > 0 ? m_options.helpers : qBound(1, QThread::idealThreadCount() / 4, 4);
    while (m_running && int(m_helpers.size()) < most && !m_queue.isEmpty()) {
        // The share is rounded up and taken from what is left: 10 pages with 4 helpers go out as
        // 3, 2, 2 and 1, and the last 2 wait for a helper to end. Batches shrink as the queue
        // does, so no helper is left with a long tail.
        const int share = int(m_queue.size() + most - 1) / most;
        const int count = qBound(1, share, MaxBatch);
        auto helper = std::make_unique<Helper>();
        Helper *h = helper.get();
        h->pages = m_queue.mid(0, count);
        m_queue.remove(0, count);
        PageBatch batch;
        for (int index : h->pages)
            batch.pages << m_pages[index];
        batch.serverPages = m_options.serverPages;
        batch.everyPage = m_options.everyPage;
        batch.sites = m_options.sites;
        batch.openTexts = m_options.openTexts;
        h->process = new QProcess(this);
        h->process->setProcessChannelMode(QProcess::SeparateChannels);
        h->process->setStandardErrorFile(QProcess::nullDevice());
        // A child of the process, so deleting the process deletes its timer too.
        h->limit = new QTimer(h->process);
        h->limit->setSingleShot(true);
        h->limit->setInterval(m_options.timeLimit);
        connect(h->limit, &QTimer::timeout, h->process, &QProcess::kill); // finished follows, as a crash
        connect(h->process, &QProcess::readyReadStandardOutput, this, [this, h] { take(h); });
        connect(h->process, &QProcess::finished, this, [this, h](int code, QProcess::ExitStatus status) {
            helperEnded(h, status == QProcess::NormalExit && code == 0);
        });
        connect(h->process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                // Set before stop, so that a receiver of finished can already ask startFailed.
                m_startFailed = true; // so will every other helper
                stop();
            }
        });
        connect(h->process, &QProcess::started, this, [h, input = PageBatchInput(batch)] {
            h->process->write(input);
            h->process->closeWriteChannel();
        });
        // As the one-page check: the helpers yield the processor to the editor, so typing never
        // waits for them; should that fail, they run at the editor's priority.
        h->process->setChildProcessModifier([] { [[maybe_unused]] const int niceness = ::nice(10); });
        // Stored before the process starts, so that stop and helperEnded can find it. Moving the
        // pointer leaves the Helper where it is, and h in the lambdas stays valid.
        m_helpers.push_back(std::move(helper));
        // The first page's time includes the helper's own start.
        h->limit->start();
        h->process->start(m_options.program, PageBatchArguments(batch));
    }
}

void SiteCheckRun::take(Helper *helper)
{
    const QList<PageBatchResult> results = helper->reader.read(helper->process->readAllStandardOutput());
    for (const PageBatchResult &result : results) {
        // The index is a place in this helper's batch, not in m_pages, and results must come in
        // order. For a batch of pages 7, 8 and 9, index 1 is taken only as the second result and
        // means page 8.
        if (result.index != helper->reported || result.index >= helper->pages.size())
            continue; // not what this helper was given
        const int page = helper->pages[helper->reported++];
        ++m_checked;
        helper->limit->start(); // the next page's time
        Q_EMIT pageChecked(m_canonical[page], result);
        // A receiver may have called stop, which frees the helpers, so helper must not be touched
        // again.
        if (!m_running)
            return;
    }
}

void SiteCheckRun::helperEnded(Helper *helper, bool completed)
{
    const auto it =
        std::find_if(m_helpers.begin(), m_helpers.end(), [helper](const auto &h) { return h.get() == helper; });
    if (it == m_helpers.end())
        return;
    // Taken out of m_helpers and owned by this call: a stop from a receiver cannot free it, and
    // its place is open for launch.
    std::unique_ptr<Helper> ended = std::move(*it);
    m_helpers.erase(it);
    ended->process->disconnect(this);
    ended->limit->stop();
    // Fetches output that came after the last readyRead, before the pages are counted as missing.
    if (completed)
        take(ended.get());
    ended->process->deleteLater();
    if (!m_running)
        return;
    if (ended->reported < ended->pages.size()) {
        // The page it was on is not checked; the ones after it go to another helper.
        const int page = ended->pages[ended->reported];
        // Given pages 4, 5, 6 and 7 with one reported, page 5 is the one given up, and 6 and 7 go
        // to the front of the queue. The failed page is not queued again, so each failure uses up
        // a page and a page that crashes every helper cannot keep the run going forever.
        m_queue = ended->pages.mid(ended->reported + 1) + m_queue;
        PageBatchResult result;
        result.index = ended->reported;
        PageProblem p;
        p.severity = ProblemSeverity::Error;
        p.message = ProblemList::StoppedCheck;
        result.problems << p;
        ++m_checked;
        Q_EMIT pageChecked(m_canonical[page], result);
        if (!m_running)
            return;
    }
    launch();
    // While other helpers still run, the last of them to end comes through here and finishes the
    // run.
    if (m_helpers.empty() && m_queue.isEmpty())
        end(false);
}

void SiteCheckRun::stop()
{
    if (!m_running)
        return;
    for (const auto &helper : m_helpers) {
        // Without this the kill would run helperEnded, which erases from m_helpers inside the loop
        // and launches new helpers.
        helper->process->disconnect(this);
        helper->process->kill();
        helper->process->waitForFinished(1000);
        // Deferred, since stop can be called from within a signal of this very process.
        helper->process->deleteLater();
    }
    m_helpers.clear();
    m_queue.clear();
    end(true);
}

void SiteCheckRun::end(bool stopped)
{
    // Cleared before the signal, so that receivers see the run as over and a stop called from one
    // does nothing.
    m_running = false;
    Q_EMIT finished(stopped);
}
