// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: a multiple-document frame holding the editor windows, with the toolbar, its own
// File and Tools menus (shown while no editor window is open), the placement kept in the settings
// store, and the running instance's side of the hand-off. It is the EditorHost the commands use;
// the commands themselves are its ActionSet.
#pragma once

#include "editor/EditorHost.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <functional>

class ActionSet;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QSessionManager;
class FileDropFilter;
class RecoveryKeeper;
class DiskWatch;
class QToolBar;
class ProblemsPanel;
class SitePanel;
class FindResultsPanel;
class SiteCheckPanel;
class RecentFileItems;
class TaggedTimer;
class frmNotePad;
struct Program;

class frmMDI : public QMainWindow, public EditorHost
{
    Q_OBJECT
public:
    explicit frmMDI(Program &program);
    ~frmMDI() override;

    TaggedTimer *tmrOpen = nullptr;  // takes files handed over by a second start
    TaggedTimer *tmrFlash = nullptr; // flashes on a second start without a file; Tag counts

    // EditorHost.
    frmNotePad *activeEditor() const override;
    QList<frmNotePad *> editors() const override;
    frmNotePad *editor(int slot) const override;
    frmNotePad *createEditor(int slot) override;
    void activateEditor(frmNotePad *window) override;
    frmNotePad *openFile(const QString &path) override;
    void refreshActions() override;
    void sitesChanged() override;
    bool openSite(const QString &folder) override;
    QWidget *dialogParent() override { return this; }
    void exitProgram() override { close(); }
    bool closeRequest(frmNotePad *window) override;
    void editorClosed(frmNotePad *window) override;

    // Toolbar entries by index from 1 (separators included).
    QAction *toolbarButton(int index) const;
    RecentFileItems *recentFiles() const;
    QMdiArea *area() const { return m_area; }
    // The Problems panel below the editor windows.
    ProblemsPanel *problemsPanel() const { return m_problems; }
    // The Site panel on the left.
    SitePanel *sitePanel() const { return m_site; }
    // Find in Site's results, beside Problems.
    FindResultsPanel *findResults() const { return m_find; }
    // Check Site's results, beside them.
    SiteCheckPanel *siteCheck() const { return m_check; }

    // The Window menu's arrangements.
    void cascade();
    void tile();
    void arrangeIcons(); // lines up the icons of minimised windows

    // The program is ended from outside (a signal): recovery copies kept, no questions.
    void endWithoutAsking();
    // The desktop session asks to save before it ends.
    void commitData(QSessionManager &manager);

    // Brings the window to the top, restoring it when minimised.
    void bringToTop();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createToolbar();
    void showModifiedMark();
    void unload();
    void prepareForBrowserPanes();
    void restorePlacement();
    void savePlacement();
    void updateMenus();
    void onSubWindowActivated(QMdiSubWindow *window);
    // Places the editor windows at the rectangles the rule gives for their count.
    void arrange(const std::function<QList<QRect>(int count)> &places);
    void onDocumentClosed();
    void onOpenTick();
    void onFlashTick();

    Program &m_program;
    ActionSet *m_actions = nullptr;
    RecoveryKeeper *m_recovery = nullptr;
    DiskWatch *m_disk = nullptr;
    QMdiArea *m_area = nullptr;
    QToolBar *m_toolbar = nullptr;
    ProblemsPanel *m_problems = nullptr;
    SitePanel *m_site = nullptr;
    FindResultsPanel *m_find = nullptr;
    SiteCheckPanel *m_check = nullptr;
    FileDropFilter *m_drops = nullptr;          // files dropped anywhere on the program are opened
    QHash<int, QPointer<frmNotePad>> m_editors; // the editor window of each slot
    bool m_opening = false;                     // an OpenDocument from tmrOpen is still running
};
