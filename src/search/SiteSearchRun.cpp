// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SiteSearchRun.h"

#include "core/text/TextFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <mutex>

namespace
{
// The searches' own threads: the shared pool stays free for what typing needs (file lists).
QThreadPool &SearchThreads()
{
    // Created on first use and kept until the program ends; its destructor waits for workers still
    // running.
    static QThreadPool pool;
    return pool;
}
} // namespace

// Everything the workers touch, held by shared_ptr: each worker has its own reference, so this
// state outlives a SiteSearchRun destroyed in mid-search. Folder, query, expression and openTexts
// are set before the first worker starts and only read afterwards. The counters are not reset, so
// one run object carries one search.
struct SiteSearchRun::Shared {
    QString folder;
    SiteSearchQuery query;
    QRegularExpression expression;
    QHash<QString, QString> openTexts;
    std::atomic<bool> stop{false};
    std::atomic<int> next{0}, searched{0}, workersLeft{0};
    // Written by the first worker before it starts the others, then only read; that is why it has
    // no lock.
    QStringList files;
    std::mutex skippedLock;
    SkippedFiles skipped;
};

SiteSearchRun::SiteSearchRun(const QString &folder, const SiteSearchQuery &query, QHash<QString, QString> openTexts,
                             QObject *parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->folder = folder;
    m_shared->query = query;
    m_shared->expression = CompileQuery(query).expression;
    m_shared->openTexts = std::move(openTexts);
}

SiteSearchRun::~SiteSearchRun()
{
    // The workers finish on their own; they only report to a run that is still there.
    m_shared->stop = true;
}

void SiteSearchRun::start()
{
    m_running = true;
    // At least 1: with 0, the one worker that always runs would count down to -1 and finished
    // would never be sent.
    const int workers = qMax(1, QThread::idealThreadCount());
    std::shared_ptr<Shared> shared = m_shared;
    QPointer<SiteSearchRun> self = this;
    shared->workersLeft = workers;
    // The file list comes first (one worker), then every worker takes files in turn.
    // The UI thread's events carry the results: a report comes only while the run is there.
    SearchThreads().start([shared, self, workers] {
        SkippedFiles skipped;
        shared->files = SiteFilesToSearch(shared->folder, shared->query.patterns, skipped);
        {
            std::lock_guard lock(shared->skippedLock);
            shared->skipped = skipped;
        }
        auto work = [shared, self] {
            for (;;) {
                // Each worker draws one number past the end before it leaves: with 3 files and 4
                // workers, next ends at 7.
                const int index = shared->next++;
                // Stop is seen between files only; a file already begun is searched to its end and
                // its matches are still reported.
                if (shared->stop || index >= shared->files.size())
                    break;
                const QString path = shared->files[index];
                QString text;
                const auto open = shared->openTexts.constFind(QFileInfo(path).canonicalFilePath());
                if (open != shared->openTexts.constEnd()) {
                    text = *open;
                } else {
                    QFile file(path);
                    if (!file.open(QIODevice::ReadOnly))
                        continue;
                    const QByteArray bytes = file.readAll();
                    if (LooksBinary(bytes)) {
                        std::lock_guard lock(shared->skippedLock);
                        ++shared->skipped.binary;
                        continue;
                    }
                    // A check on the raw bytes spares decoding a file that cannot match; it still
                    // counts as searched.
                    if (!MayMatch(bytes, shared->query)) {
                        ++shared->searched;
                        continue;
                    }
                    text = QString::fromUtf8(ReadDocumentText(bytes).text);
                }
                ++shared->searched;
                QList<SiteMatch> matches = FindMatches(text, shared->expression);
                if (matches.isEmpty())
                    continue;
                // The run may be destroyed at any time, so the call is queued to the application
                // object, and self is tested on that thread.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, path, matches = std::move(matches)] {
                        if (self)
                            Q_EMIT self->fileMatched(path, matches);
                    },
                    Qt::QueuedConnection);
            }
            // The last worker out reports the end. The others queued their matches before counting
            // down, so finished arrives after every fileMatched.
            if (--shared->workersLeft == 0)
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, shared] {
                        if (!self)
                            return;
                        // Cleared before the signal, so a slot on finished already sees running()
                        // as false.
                        self->m_running = false;
                        SkippedFiles skipped;
                        {
                            std::lock_guard lock(shared->skippedLock);
                            skipped = shared->skipped;
                        }
                        Q_EMIT self->finished(shared->searched, skipped, shared->stop);
                    },
                    Qt::QueuedConnection);
        };
        for (int i = 1; i < workers; ++i)
            SearchThreads().start(work);
        work();
    });
}

void SiteSearchRun::stop()
{
    m_shared->stop = true;
}
