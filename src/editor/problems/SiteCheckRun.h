// SPDX-License-Identifier: GPL-3.0-or-later
// One Check Site: the folder's pages listed off the UI thread (SiteFilesToSearch: nothing whose
// real path lies outside it, no link loop followed), then checked in helper processes at a lower
// priority than the editor's, many pages to a process (PageBatch.h), several processes at once.
// Each page's results come to the UI thread as its helper finishes it. A helper that crashes or
// takes longer than the time limit over a page is ended: that page is reported as not checked (as the
// Problems panel says it) and the rest of its pages go to another helper. Stop ends every helper.
#pragma once

#include "core/check/PageBatch.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QProcess;
class QTimer;

class SiteCheckRun : public QObject
{
    Q_OBJECT
public:
    struct Options {
        QString program; // the helper (this program, in its check mode)
        QString folder;  // whose pages are checked
        bool serverPages = true;
        bool everyPage = false;
        QStringList sites;
        QHash<QString, QByteArray> openTexts; // unsaved texts by canonical path, as their files would hold them
        int helpers = 0;                      // at once; 0: by the number of processors
        int timeLimit = 20000;                // for one page, in ms
    };
    SiteCheckRun(Options options, QObject *parent = nullptr);
    ~SiteCheckRun() override;

    void start();
    void stop();
    bool running() const { return m_running; }
    int total() const { return int(m_pages.size()); }
    int checked() const { return m_checked; }
    // The helper could not be started (the run was stopped then).
    bool startFailed() const { return m_startFailed; }

Q_SIGNALS:
    // The pages to check are known; links out of the folder that were passed over.
    void listed(int pages, int linksOut);
    // A page is checked (its canonical path).
    void pageChecked(const QString &page, const PageBatchResult &result);
    // Every page is checked, or the run was stopped.
    void finished(bool stopped);

private:
    struct Helper;
    void pagesListed(const QStringList &pages, const QStringList &canonical, int linksOut);
    void launch();
    void take(Helper *helper);
    void helperEnded(Helper *helper, bool completed);
    void end(bool stopped);

    Options m_options;
    QStringList m_pages, m_canonical;
    QList<int> m_queue; // indices into m_pages, in order
    std::vector<std::unique_ptr<Helper>> m_helpers;
    int m_checked = 0;
    bool m_running = false;
    bool m_startFailed = false;
};
