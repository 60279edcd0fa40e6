// The main window: a multiple-document frame holding the editor windows, with the toolbar, its own
// File and Tools menus (shown while no editor window is open), the shared file dialog, the
// placement kept in the settings store, and the running instance's side of the hand-off.
#pragma once

#include "app/CommonDialog.h"
#include "app/Program.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QVector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QAction;
class frmNotePad;
class RecentFileItems;
class TaggedTimer;

class frmMDI : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMDI(Program &program);
    ~frmMDI() override;

    CommonDialog CMDialog1;
    TaggedTimer *tmrOpen = nullptr;  // takes files handed over by a second start
    TaggedTimer *tmrFlash = nullptr; // flashes on a second start without a file; Tag counts

    // The active editor window (kept while a dialog or another program has the focus), or none.
    frmNotePad *activeEditor() const;
    void activateEditor(frmNotePad *window);
    // A fresh editor window for the slot, registered in the document table.
    frmNotePad *createEditorWindow(int slot);

    // Toolbar entries by index from 1 (separators included).
    QAction *toolbarButton(int index) const;
    // Buttons 3 to the last: enabled while documents exist.
    void enableDocumentButtons(bool enabled);

    RecentFileItems *recentFiles() const { return m_recentFiles; }
    QMdiArea *area() const { return m_area; }

    // Window menu: 0 cascade, 1 tile, 3 arrange the icons of minimised windows.
    void arrange(int code);
    void fillWindowList(QMenu *windowMenu);

    void showOptions();
    void showNewPageDialog(frmNotePad *window);
    void closeSearchDialogs();
    QPointer<QDialog> searchDialog; // the open Find or Replace dialog, if any

    // Brings the window to the top, restoring it when minimised.
    void bringToTop();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createToolbar();
    void prepareForBrowserPanes();
    void restorePlacement();
    void savePlacement();
    void updateMenus();
    void onOpenTick();
    void onFlashTick();

    Program &m_program;
    QMdiArea *m_area = nullptr;
    QToolBar *m_toolbar = nullptr;
    QVector<QAction *> m_buttons; // index 0 is button 1
    QList<QMenu *> m_ownMenus;
    RecentFileItems *m_recentFiles = nullptr;
    bool m_opening = false; // an OpenDocument from tmrOpen is still running
};
