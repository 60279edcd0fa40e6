// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SiteCheckPanel.h"

#include "core/files/FileKinds.h"
#include "core/server/SiteRoot.h"
#include "core/state/DocumentTable.h"
#include "core/state/SettingsStore.h"
#include "core/text/TextFormat.h"
#include "documents/SiteCommands.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/problems/ProblemList.h"
#include "editor/problems/SiteCheckRun.h"
#include "editor/text/TextBox.h"
#include "platform/Prompter.h"
#include "search/ResultsTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// Checks the pages of a folder and shows the problems as a tree: files, their problems, and the
// pages that include them. check() starts a SiteCheckRun; each page's result goes into m_report
// and the files it touched into m_dirty, which refresh() drains into the tree on a timer. The
// run's end only sets m_ended, and listEnd() closes the check once m_dirty is empty. The roles
// keep on each row what activate() needs to open the place, and KeyRole ties a row to its problem.
enum Role { FileRole = Qt::UserRole + 1, LineRole, ColumnRole, KeyRole };

QString pagesText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(count);
}
} // namespace

SiteCheckPanel::SiteCheckPanel(Program &program, QWidget *parent)
    : QDockWidget(QStringLiteral("Check Site"), parent), m_program(program), m_refresh(new QTimer(this))
{
    setObjectName(QStringLiteral("dockSiteCheck"));
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    m_status = new QLabel(box);
    m_status->setObjectName(QStringLiteral("lblCheckStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_progress = new QProgressBar(box);
    m_progress->setObjectName(QStringLiteral("barCheckProgress"));
    m_progress->setMaximumWidth(240);
    m_stop = new QPushButton(QStringLiteral("&Stop"), box);
    m_stop->setObjectName(QStringLiteral("cmdStopCheck"));
    m_stop->setEnabled(false);
    top->addWidget(m_status, 1);
    top->addWidget(m_progress);
    top->addWidget(m_stop);
    layout->addLayout(top);
    m_tree = new ResultsTree(box);
    m_tree->setObjectName(QStringLiteral("treeSiteCheck"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    layout->addWidget(m_tree);
    setWidget(box);
    m_errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    m_warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    m_refresh->setSingleShot(true);
    connect(m_refresh, &QTimer::timeout, this, &SiteCheckPanel::refresh);
    connect(m_stop, &QPushButton::clicked, this, &SiteCheckPanel::stop);
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { activate(item); });
    hide();
}

// True means that a run was started, not that it got anywhere: a checker that fails to start is
// reported later, by listEnd(). A check already under way is stopped and its results are dropped.
bool SiteCheckPanel::check(const QString &folder)
{
    if (m_program.checkerProgram.isEmpty()) {
        m_program.prompter.message(QStringLiteral("Pages cannot be checked: the checker is not available."),
                                   Buttons::OK, Icon::Exclamation);
        return false;
    }
    // The old run is still connected here, so its end can pass through finish(), which sets
    // m_ended. The resets below therefore have to come after this call.
    stop();
    if (m_run) {
        // It may be what called: it goes once it has returned, its helpers with it.
        m_run->disconnect(this);
        m_run->deleteLater();
    }
    // Clearing the tree deletes the items that m_fileRows points to, so the two are emptied
    // together.
    m_tree->clear();
    m_fileRows.clear();
    m_dirty.clear();
    m_ended = false;
    m_report = SiteCheckReport();
    m_folder = QDir::cleanPath(folder);
    m_linksOut = 0;

    SiteCheckRun::Options options;
    options.program = m_program.checkerProgram;
    options.folder = m_folder;
    options.serverPages = m_program.settings.serverPages();
    options.everyPage = m_program.settings.serverPagesEverywhere();
    options.sites = m_program.openSites;
    // What a window holds unsaved is what its file will hold: its page is checked as typed, and
    // the pages that include it take its text. Only the site's own files are of use to the check
    // (every helper is given them).
    const QString root = QFileInfo(m_program.siteRootOf(m_folder).value_or(m_folder)).canonicalFilePath();
    // Both sides are canonical paths, so a file opened through a symbolic link is still recognised
    // as lying in the site. If the root does not exist its canonical path is empty and no window's
    // text is passed on.
    if (m_program.host && !root.isEmpty())
        for (frmNotePad *w : m_program.host->editors()) {
            if (!w->hasPath() || !m_program.documents.state(w->slot()).IsModified)
                continue;
            const QString real = QFileInfo(w->caption()).canonicalFilePath();
            if (!real.isEmpty() && PathInside(real, root) && (IsPageFile(real) || IsIncludableFile(real)))
                options.openTexts.insert(real, WriteDocumentText(w->Text1->bytes(), w->format()));
        }
    m_run = new SiteCheckRun(std::move(options), this);
    connect(m_run, &SiteCheckRun::listed, this, &SiteCheckPanel::listed);
    connect(m_run, &SiteCheckRun::pageChecked, this, &SiteCheckPanel::pageChecked);
    connect(m_run, &SiteCheckRun::finished, this, &SiteCheckPanel::finish);
    setWindowTitle(QStringLiteral("Check Site: ") + QFileInfo(m_folder).fileName());
    m_progress->setRange(0, 0); // busy until the pages are listed
    m_stop->setEnabled(true);
    m_status->setText(QStringLiteral("Listing the pages..."));
    show();
    raise();
    // Started last, with the signals connected and the first status set, so that a signal sent
    // from inside start() is neither missed nor overwritten by "Listing the pages...".
    m_run->start();
    return true;
}

void SiteCheckPanel::stop()
{
    if (m_run)
        m_run->stop();
}

// Stays true after the run itself has ended until listEnd() clears m_ended, because rows may still
// be waiting to be written.
bool SiteCheckPanel::running() const
{
    return (m_run && m_run->running()) || m_ended;
}

void SiteCheckPanel::listed(int pages, int linksOut)
{
    m_linksOut = linksOut;
    // A range of 0 to 0 would show the busy bar again, so a folder without pages gets 0 to 1.
    m_progress->setRange(0, qMax(1, pages));
    m_progress->setValue(0);
    showStatus();
}

void SiteCheckPanel::pageChecked(const QString &page, const PageBatchResult &result)
{
    for (const QString &file : m_report.add(page, result.problems, result.included))
        m_dirty.insert(file);
    // The tree and the progress follow a few times a second, not on every page.
    if (!m_refresh->isActive())
        m_refresh->start(150);
}

// m_stopped is kept in a member because the remaining files may take several turns of the event
// loop before listEnd() reads it. The pending timer is dropped since refresh() runs right here,
// and it starts the timer again if files are left over.
void SiteCheckPanel::finish(bool stopped)
{
    m_stopped = stopped;
    m_ended = true;
    m_refresh->stop();
    refresh();
}

void SiteCheckPanel::listEnd()
{
    // Cleared before checkFinished is emitted, so that a receiver finds running() false.
    m_ended = false;
    const bool stopped = m_stopped;
    m_stop->setEnabled(false);
    if (m_run) {
        // The range is set again because a run that ended before its pages were listed has left
        // the bar in its busy state.
        m_progress->setRange(0, qMax(1, m_run->total()));
        m_progress->setValue(m_run->checked());
    }
    if (m_run && m_run->startFailed())
        m_status->setText(QStringLiteral("The checker could not be started."));
    else
        showStatus(true, stopped);
    // This row may only be added after the last file row. It carries no path, and an empty path
    // sorts before every other, which would mislead the search in refreshFile(). Having no path
    // also makes activate() ignore it.
    if (m_linksOut > 0) {
        auto *last = new QTreeWidgetItem(m_tree);
        last->setText(0, m_linksOut == 1 ? QStringLiteral("Not checked: 1 link out of the folder.")
                                         : QStringLiteral("Not checked: %1 links out of the folder.").arg(m_linksOut));
        last->setFlags(Qt::ItemIsEnabled);
    }
    Q_EMIT checkFinished();
}

// With 12 pages all checked the text reads "Checked 12 pages: 3 problems in 2 files"; stopped
// after 5 it reads "Checked 5 of 12 pages: 3 problems in 2 files, stopped".
void SiteCheckPanel::showStatus(bool finished, bool stopped)
{
    const int checked = m_run ? m_run->checked() : 0;
    const int total = m_run ? m_run->total() : 0;
    const QString found =
        QStringLiteral("%1 problems in %2 files").arg(m_report.problemCount()).arg(m_report.files().size());
    QString text;
    if (!finished)
        text = QStringLiteral("Checking... %1 of %2 pages, ").arg(checked).arg(total) + found;
    else if (checked == total)
        text = QStringLiteral("Checked %1: ").arg(pagesText(total)) + found;
    else
        text = QStringLiteral("Checked %1 of %2 pages: ").arg(checked).arg(total) + found;
    if (stopped)
        text += QStringLiteral(", stopped");
    m_status->setText(text);
}

QString SiteCheckPanel::shownPath(const QString &file) const
{
    const QString real = QFileInfo(m_folder).canonicalFilePath();
    // The slash is part of the comparison: in /srv/shop the file /srv/shop/inc/top.html shows as
    // inc/top.html, while /srv/shop2/a.html keeps its full path.
    if (!real.isEmpty() && file.startsWith(real + QLatin1Char('/')))
        return QDir::toNativeSeparators(file.mid(real.size() + 1));
    return QDir::toNativeSeparators(file);
}

void SiteCheckPanel::refresh()
{
    // A share of the files at a time, so that a site with problems on every page never holds the
    // editor up: the rest follow at the next turn of the event loop.
    QElapsedTimer slice;
    slice.start();
    // The time is looked at between files only, so a file's rows are always written whole, even
    // when that takes longer than 5 ms.
    while (!m_dirty.isEmpty() && slice.elapsed() < 5) {
        const QString file = *m_dirty.constBegin();
        m_dirty.erase(m_dirty.constBegin());
        refreshFile(file);
    }
    if (m_run && !m_ended)
        m_progress->setValue(m_run->checked());
    if (!m_dirty.isEmpty()) {
        m_refresh->start(0);
        showStatus();
    } else if (m_ended) {
        listEnd();
    } else {
        showStatus();
    }
}

void SiteCheckPanel::refreshFile(const QString &file)
{
    const QList<SiteCheckEntry> entries = m_report.entries(file);
    QTreeWidgetItem *top = m_fileRows.value(file);
    if (entries.isEmpty()) {
        // Deleting a tree item also takes it and its children out of the tree; for a file that
        // never had a row this deletes null, which does nothing.
        delete top;
        m_fileRows.remove(file);
        return;
    }
    if (!top) {
        // The files in path order, as they come in whatever order.
        int at = 0, end = m_tree->topLevelItemCount();
        // Finds the first row whose path is not less than the new one. With rows a, c, d and the
        // new file b, the range 0 to 3 shrinks to 0 to 1 and then to 1, so b goes between a and c.
        while (at < end) {
            const int middle = (at + end) / 2;
            if (m_tree->topLevelItem(middle)->data(0, FileRole).toString() < file)
                at = middle + 1;
            else
                end = middle;
        }
        top = new QTreeWidgetItem;
        top->setData(0, FileRole, file);
        m_tree->insertTopLevelItem(at, top);
        // Has an effect only once the item is in the tree, hence after the insertion.
        top->setExpanded(true);
        m_fileRows.insert(file, top);
    }
    top->setText(0, QStringLiteral("%1 (%2)").arg(shownPath(file)).arg(entries.size()));
    // The rows already there are kept (with their page rows and whether they are open), in the
    // entries' order; new pages are added below them.
    QHash<QString, QTreeWidgetItem *> rows;
    for (QTreeWidgetItem *row : top->takeChildren())
        rows.insert(row->data(0, KeyRole).toString(), row);
    for (const SiteCheckEntry &entry : entries) {
        const QString key = SiteCheckReport::keyOf(entry.problem);
        // Taking the row out of the hash leaves there only rows whose problem is no longer among
        // the entries.
        QTreeWidgetItem *row = rows.take(key);
        if (!row) {
            row = new QTreeWidgetItem;
            row->setData(0, KeyRole, key);
            row->setData(0, FileRole, file);
            row->setData(0, LineRole, entry.problem.line);
            row->setData(0, ColumnRole, entry.problem.column);
            row->setIcon(0, entry.problem.severity == ProblemSeverity::Error ? m_errorIcon : m_warningIcon);
        }
        // A problem without a line shows its bare message, as a line number of 0 would mean
        // nothing.
        QString text = entry.problem.line > 0 ? ProblemText(entry.problem) : entry.problem.message;
        if (!entry.pages.isEmpty())
            text += QStringLiteral(" (included by %1)").arg(pagesText(entry.pages.size()));
        row->setText(0, text);
        // Relies on the report adding new pages at the end of entry.pages: with 2 page rows
        // present and 5 pages, only indexes 2 to 4 get a row.
        for (qsizetype i = row->childCount(); i < entry.pages.size(); ++i) {
            auto *page = new QTreeWidgetItem(row);
            page->setText(0, shownPath(entry.pages[i]));
            page->setData(0, FileRole, entry.pages[i]);
        }
        top->addChild(row);
    }
    // takeChildren() handed these rows over to this function, so those not put back have to be
    // deleted here.
    qDeleteAll(rows);
}

void SiteCheckPanel::activate(QTreeWidgetItem *item)
{
    const QString file = item->data(0, FileRole).toString();
    if (file.isEmpty() || !m_program.host)
        return;
    frmNotePad *w = m_program.host->openFile(file);
    if (!w)
        return;
    // File rows and page rows hold no line, so the value reads as 0 and the file is merely opened.
    if (const int line = item->data(0, LineRole).toInt(); line > 0) {
        // The problem's file stays empty because w already is the window of the file it lies in.
        PageProblem at;
        at.line = line;
        at.column = item->data(0, ColumnRole).toInt();
        w->problems->showProblem(at);
    }
    m_program.host->activateEditor(w);
}

// The folder passed in comes first, then the current site, then the site that the active editor's
// page belongs to. A page outside any site leaves the folder empty and leads to the message.
void ShowCheckSite(Program &program, SiteCheckPanel *panel, const QString &folder)
{
    QString where = folder.isEmpty() ? CurrentSite(program) : folder;
    const frmNotePad *active = program.activeEditor();
    if (where.isEmpty() && active && active->hasPath())
        where = program.siteRootOf(active->previewFolder()).value_or(QString());
    if (where.isEmpty()) {
        program.prompter.message(QStringLiteral("Open a site (File > Open Site...) or a page of one to check."),
                                 Buttons::OK, Icon::Exclamation);
        return;
    }
    panel->check(where);
}
