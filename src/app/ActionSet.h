// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the program as one action, built once (caption, picture, shortcut, object name,
// tooltip) and placed in the main window's own menus, its toolbar and the menus it shows for the
// editor windows. Commands act on the active editor window. Enabling is done in refresh() alone.
#pragma once

#include <QList>
#include <QObject>
#include <QVector>

class QAction;
class QMenu;
class QToolBar;
class RecentFileItems;
class frmMDI;
struct Program;

class ActionSet : public QObject
{
    Q_OBJECT
public:
    ActionSet(Program &program, frmMDI &window);

    // The main window's menus while no editor window is open: File and Tools.
    const QList<QMenu *> &mainMenus() const { return m_mainMenus; }
    // The menus shown while an editor window is active: File, Edit, HTML, JSP, Tools, Window.
    const QList<QMenu *> &editorMenus() const { return m_editorMenus; }
    // Places the twenty toolbar entries, separators included.
    void fillToolbar(QToolBar *toolbar);
    // Toolbar entries by index from 1 (separators included).
    QAction *toolbarButton(int index) const;
    RecentFileItems *recentFiles() const { return m_recentFiles; }

    // Buttons 3 to the last are enabled while a document is open; the recent-file items show the
    // stored list. While the Edit menu shows, Undo and Redo are enabled only when the active text
    // can undo or redo; otherwise they stay enabled, so that their keys always reach them.
    void refresh(bool editMenuShown = false);

private:
    QAction *command(const char *name, const QString &caption, const QKeySequence &key, const char *picture,
                     const QString &tip, const std::function<void()> &run);
    void buildMenus();
    QAction *action(const char *name) const;
    void fillWindowList(QMenu *windowMenu);

    Program &m_program;
    frmMDI &m_window;
    QList<QMenu *> m_mainMenus;
    QList<QMenu *> m_editorMenus;
    QVector<QAction *> m_buttons; // index 0 is button 1
    RecentFileItems *m_recentFiles = nullptr;
};
