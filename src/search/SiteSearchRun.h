// SPDX-License-Identifier: GPL-3.0-or-later
// One Find in Site: the folder's files searched on worker threads (open documents as their text
// stands in the editor, closed files as on disk in their own encoding), each file's matches handed
// to the UI thread as they are found; Stop ends it. Typing never waits for it.
#pragma once

#include "core/text/SiteSearch.h"

#include <QHash>
#include <QObject>

#include <atomic>
#include <memory>

class SiteSearchRun : public QObject
{
    Q_OBJECT
public:
    // openTexts: the open documents' texts, by canonical path.
    SiteSearchRun(const QString &folder, const SiteSearchQuery &query, QHash<QString, QString> openTexts,
                  QObject *parent = nullptr);
    ~SiteSearchRun() override;

    void start();
    void stop();
    bool running() const { return m_running; }

Q_SIGNALS:
    void fileMatched(const QString &file, const QList<SiteMatch> &matches);
    // The search is over (stopped or not): the files looked at and what was passed over.
    void finished(int filesSearched, const SkippedFiles &skipped, bool stopped);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
};
