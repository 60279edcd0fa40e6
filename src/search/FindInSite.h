// SPDX-License-Identifier: GPL-3.0-or-later
// Find in Site (Edit menu, Ctrl+Shift+F, and the Site panel's folders): the dialog that asks what
// to look for and where, and the results panel at the bottom of the main window, beside Problems.
// Results come in grouped by file, one row per match with its line number and the line, the match
// in bold; the count so far and Stop while it runs, the files passed over in a last line. Enter or
// a double-click opens the file (or brings its window) and selects the match.
#pragma once

#include "core/text/SiteSearch.h"

#include <QDialog>
#include <QDockWidget>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SiteSearchRun;
struct Program;

class FindInSiteDialog : public QDialog
{
    Q_OBJECT
public:
    FindInSiteDialog(const QString &folder, QWidget *parent);

    SiteSearchQuery query() const;
    QString folder() const { return m_folder; }

    QLineEdit *txtFind = nullptr;
    QCheckBox *chkCase = nullptr, *chkWhole = nullptr, *chkRegex = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdFind = nullptr;

private:
    QString m_folder;
};

class FindResultsPanel : public QDockWidget
{
    Q_OBJECT
public:
    FindResultsPanel(Program &program, QWidget *parent);

    // Starts a search (the one before it stops): false, with a plain message, when the query is
    // not one.
    bool search(const QString &folder, const SiteSearchQuery &query);
    void stop();
    bool running() const;

    QTreeWidget *tree() const { return m_tree; }
    QLabel *status() const { return m_status; }

Q_SIGNALS:
    void searchFinished();

private:
    void addFile(const QString &file, const QList<SiteMatch> &matches);
    void finish(int searched, const SkippedFiles &skipped, bool stopped);
    void activate(QTreeWidgetItem *item);
    void showCount();

    Program &m_program;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_stop = nullptr;
    QPointer<SiteSearchRun> m_run;
    int m_matches = 0, m_files = 0;
};

// The Edit menu's Find in Site: in the active page's site (else the only open site, else the
// active page's folder), or in folder when given.
void ShowFindInSite(Program &program, FindResultsPanel *panel, const QString &folder = {});
