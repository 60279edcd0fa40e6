// SPDX-License-Identifier: GPL-3.0-or-later
// Check Site (Tools menu, and Check Folder in the Site panel): every page of the site checked as
// the Problems panel checks one page (SiteCheckRun), and the results panel at the bottom of the
// main window, beside Problems and Find in Site. The results come in by file (SiteCheckReport): a
// page's problems under the page, a problem of an included file once under that file with the
// pages that include it below it. A progress bar and Stop while it runs. Enter or a double-click
// opens the file at the problem's line (or the page, on a page's row).
#pragma once

#include "core/check/SiteCheckReport.h"

#include <QDockWidget>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QSet>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class SiteCheckRun;
struct PageBatchResult;
struct Program;

class SiteCheckPanel : public QDockWidget
{
    Q_OBJECT
public:
    SiteCheckPanel(Program &program, QWidget *parent);

    // Checks the pages below folder (the check before it stops); false, with a plain message, when
    // there is no checker.
    bool check(const QString &folder);
    void stop();
    bool running() const;

    QTreeWidget *tree() const { return m_tree; }
    QLabel *status() const { return m_status; }
    QProgressBar *progress() const { return m_progress; }
    const SiteCheckReport &report() const { return m_report; }

Q_SIGNALS:
    void checkFinished();

private:
    void listed(int pages, int linksOut);
    void pageChecked(const QString &page, const PageBatchResult &result);
    void finish(bool stopped);
    void listEnd(); // once the run has ended and the tree shows all it found
    void refresh();
    void refreshFile(const QString &file);
    void activate(QTreeWidgetItem *item);
    void showStatus(bool finished = false, bool stopped = false);
    QString shownPath(const QString &file) const;

    Program &m_program;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_stop = nullptr;
    QTimer *m_refresh = nullptr; // the tree follows the report a few times a second, not on every page
    QPointer<SiteCheckRun> m_run;
    SiteCheckReport m_report;
    QString m_folder;
    QSet<QString> m_dirty;                        // files whose rows are behind the report
    QHash<QString, QTreeWidgetItem *> m_fileRows; // by file
    int m_linksOut = 0;
    bool m_ended = false, m_stopped = false; // the run has ended, the tree not caught up yet
    QIcon m_errorIcon, m_warningIcon;
};

// The Tools menu's Check Site: the active page's site (else the only open site, else the active
// page's root), or folder when given.
void ShowCheckSite(Program &program, SiteCheckPanel *panel, const QString &folder = {});
