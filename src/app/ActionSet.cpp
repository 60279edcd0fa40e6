// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ActionSet.h"

#include "app/ProblemsPanel.h"
#include "app/SiteCheckPanel.h"
#include "app/SitePanel.h"
#include "app/frmAbout.h"
#include "app/frmMDI.h"
#include "core/state/RecentFileList.h"
#include "core/state/SiteList.h"
#include "documents/DocumentCommands.h"
#include "documents/RecentFileItems.h"
#include "documents/SiteCommands.h"
#include "editor/EditCommands.h"
#include "editor/Program.h"
#include "editor/SiteLinks.h"
#include "editor/frmNotePad.h"
#include "editor/problems/ProblemList.h"
#include "editor/text/TextBox.h"
#include "insert/Insertion.h"
#include "insert/JspMenu.h"
#include "insert/frmApplet.h"
#include "insert/frmColor.h"
#include "insert/frmSound.h"
#include "insert/frmTable.h"
#include "options/frmOptions.h"
#include "search/FindInSite.h"
#include "search/SearchCommands.h"
#include "search/SearchDialog.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

namespace
{
// The Find button has a picture and no tooltip.
class NoToolTip : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true ends the handling of the event, so the button never sees its tooltip request.
    // Other events go on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::ToolTip || QObject::eventFilter(watched, event);
    }
};

// The toolbar from left to right: action names, nullptr for a separator.
const char *const ToolbarOrder[] = {
    "mnuFileNew",       "mnuFileOpen",     "mnuFileSave",   "mnuFileSaveAs",  "mnuFileClose",   nullptr,
    "mnuSearchFind",    nullptr,           "mnuEditCut",    "mnuEditCopy",    "mnuEditPaste",   nullptr,
    "mnuToolsViewPage", nullptr,           "mnuInsertLink", "mnuInsertImage", "mnuInsertTable", "mnuInsertSound",
    "mnuInsertColor",   "mnuInsertApplet",
};
} // namespace

// Creates the commands first, then the recent file items, then the menus, which look both up. The
// toolbar is filled separately, by fillToolbar. The window is the parent of this object, and the
// site panel must already exist in it, as buildMenus takes an action from it.
ActionSet::ActionSet(Program &program, frmMDI &window) : QObject(&window), m_program(program), m_window(window)
{
    // The lambdas below capture p and window by reference. Both are references themselves, so what
    // is kept is the program and the window, not this constructor's locals, and the commands still
    // work after it returns.
    Program &p = program;
    // Looks up the active text box when a command runs, not now, since it changes with the active
    // editor. The commands capture this lambda by value because it is a local object.
    auto text = [&p] { return ActiveTextBox(p); };
    const QKeySequence none;

    command("mnuFileNew", QStringLiteral("&New..."), QKeySequence(Qt::CTRL | Qt::Key_N), "new", QStringLiteral("New"),
            [&p] { NewDocument(p); });
    command("mnuFileOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), "open",
            QStringLiteral("Open"), [&p] { ShowOpenDialog(p); });
    // setShortcuts replaces the key that command() set, so Ctrl+F4 has to be listed again beside
    // Ctrl+W. The first in the list is the one the menu shows.
    command("mnuFileClose", QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4), "close",
            QStringLiteral("Close"),
            [&window] {
                if (frmNotePad *w = window.activeEditor())
                    w->close();
            })
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)});
    command("mnuFileSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), "save", QStringLiteral("Save"),
            [&p] { SaveDocument(p); });
    command("mnuFileSaveAs", QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "saveas",
            QStringLiteral("Save As"), [&p] { SaveDocumentAs(p); });
    command("mnuFileOpenSite", QStringLiteral("Open S&ite..."), none, nullptr, QString(),
            [&p] { ShowOpenSiteDialog(p); });
    // The site in the Site panel is preferred; only when the panel has none is the program's
    // current site taken. With neither, nothing happens.
    command("mnuFileCloseSite", QStringLiteral("Close Si&te"), none, nullptr, QString(), [&p, &window] {
        const QString site = window.sitePanel()->site().isEmpty() ? CurrentSite(p) : window.sitePanel()->site();
        if (!site.isEmpty())
            CloseSite(p, site);
    });
    command("mnuEditFindInSite", QStringLiteral("Find in S&ite..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
            nullptr, QString(), [&p, &window] { ShowFindInSite(p, window.findResults()); });
    command("mnuEditGoToFile", QStringLiteral("Go to &File"), QKeySequence(Qt::Key_F12), nullptr, QString(),
            [&p] { GoToFile(p); });
    command("mnuFileAbout", QStringLiteral("&About Tagsmith..."), none, nullptr, QString(),
            [&window] { frmAbout::showModal(&window); });
    // Closes the window instead of quitting the application directly, so that the window receives
    // its close event.
    command("mnuFileExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q), nullptr, QString(),
            [&window] { window.close(); });

    command("mnuEditCut", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), "cut", QStringLiteral("Cut"),
            [text] { Cut(text()); });
    command("mnuEditCopy", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), "copy", QStringLiteral("Copy"),
            [text] { Copy(text()); });
    command("mnuEditPaste", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), "paste",
            QStringLiteral("Paste"), [text] { Paste(text()); });
    command("mnuEditUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), nullptr, QString(),
            [text] { Undo(text()); });
    command("mnuEditRedo", QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), nullptr, QString(), [text] {
        Redo(text());
    })->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    command("mnuEditUndoMove", QStringLiteral("Undo &Move"), none, nullptr, QString(),
            [&window] { window.sitePanel()->undoMove(); });
    // No tip is given here, but Qt would then make one from the caption. That is why fillToolbar
    // puts an event filter on this button.
    command("mnuSearchFind", QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), "find", QString(),
            [&p] { ShowSearchDialog(p, SearchDialogKind::Find); });
    command("mnuSearchFindNext", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3), nullptr, QString(),
            [&p] { FindNextCommand(p); });
    command("mnuSearchReplace", QStringLiteral("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_R), nullptr, QString(),
            [&p] { ShowSearchDialog(p, SearchDialogKind::Replace); });
    command("mnuEditSelectAll", QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A), nullptr, QString(),
            [text] { SelectAll(text()); });
    command("mnuEditGoTo", QStringLiteral("&Go To Line..."), none, nullptr, QString(), [&window] {
        if (frmNotePad *w = window.activeEditor())
            w->GoToLine();
    });

    command("mnuInsertLink", QStringLiteral("&Hyperlink"), QKeySequence(Qt::CTRL | Qt::Key_H), "hyperlink",
            QStringLiteral("Insert Hyperlink"), [&p] { InsertHyperlink(p); });
    command("mnuInsertImage", QStringLiteral("&Image"), QKeySequence(Qt::CTRL | Qt::Key_I), "image",
            QStringLiteral("Insert Image"), [&p] { InsertImage(p); });
    command("mnuInsertTable", QStringLiteral("&Table..."), none, "table", QStringLiteral("Insert Table"),
            [&p] { frmTable::showModal(p); });
    command("mnuInsertSound", QStringLiteral("&Sound..."), none, "sound", QStringLiteral("Insert Sound"),
            [&p] { frmSound::showModal(p); });
    command("mnuInsertColor", QStringLiteral("&Color..."), none, "color", QStringLiteral("Insert Color"),
            [&p] { InsertColor(p); });
    command("mnuInsertSSI", QStringLiteral("S&erver-Side Include"), none, nullptr, QString(),
            [&p] { InsertServerSideInclude(p); });
    command("mnuInsertApplet", QStringLiteral("&Java Applet..."), none, "applet", QStringLiteral("Insert Java Applet"),
            [&p] { frmApplet::showModal(p); });

    command("mnuToolsViewPage", QStringLiteral("&View Page..."), none, "viewpage", QStringLiteral("View Page"),
            [&p] { ViewPage(p); });
    command("mnuToolsCheckSite", QStringLiteral("Check &Site"), none, nullptr, QString(),
            [&p, &window] { ShowCheckSite(p, window.siteCheck()); });
    command("mnuToolsProblems", QStringLiteral("&Problems"), none, nullptr, QString(),
            [&window] { window.problemsPanel()->open(); });
    command("mnuToolsNextProblem", QStringLiteral("&Next Problem"), QKeySequence(Qt::Key_F8), nullptr, QString(), [&p] {
        if (frmNotePad *w = p.activeEditor())
            w->problems->goToNext(true);
    });
    command("mnuToolsPreviousProblem", QStringLiteral("P&revious Problem"), QKeySequence(Qt::SHIFT | Qt::Key_F8),
            nullptr, QString(), [&p] {
                if (frmNotePad *w = p.activeEditor())
                    w->problems->goToNext(false);
            });
    command("mnuToolsOptions", QStringLiteral("&Options..."), none, nullptr, QString(),
            [&p, &window] { frmOptions::showModal(p, &window); });

    command("mnuWindowCascade", QStringLiteral("&Cascade"), none, nullptr, QString(), [&window] { window.cascade(); });
    command("mnuWindowTile", QStringLiteral("&Tile"), none, nullptr, QString(), [&window] { window.tile(); });
    command("mnuWindowArrange", QStringLiteral("&Arrange Icons"), none, nullptr, QString(),
            [&window] { window.arrangeIcons(); });

    // Must come before buildMenus, which puts these items in both File menus.
    m_recentFiles = new RecentFileItems(program, this);
    buildMenus();
}

// Makes one action and connects it to its function. The name becomes the object name by which
// action() finds it, so it must be unique among the commands and spelled the same in the menu and
// toolbar lists. A null picture means no icon, an empty key no shortcut, and an empty tip leaves
// the tooltip to Qt.
QAction *ActionSet::command(const char *name, const QString &caption, const QKeySequence &key, const char *picture,
                            const QString &tip, const std::function<void()> &run)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(key);
    if (picture) {
        a->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture))));
        // The picture is for the toolbar; the same action in a menu shows text only.
        a->setIconVisibleInMenu(false);
    }
    if (!tip.isEmpty())
        a->setToolTip(tip);
    connect(a, &QAction::triggered, this, run);
    return a;
}

// Builds two sets of menus, one for the main window and one for the editor windows. Both hold the
// same action objects, so enabling or disabling a command shows in both sets and on the toolbar at
// once.
void ActionSet::buildMenus()
{
    // Makes a menu from a list of action names, with nullptr for a separator, and appends it to
    // the given set. Both sets have menus named mnuFile, mnuTools and mnuWindow under the same
    // parent, so an object name alone does not tell them apart; the list they are in does.
    auto menu = [this](QList<QMenu *> &into, const char *name, const QString &caption,
                       std::initializer_list<const char *> items) {
        auto *m = new QMenu(caption, &m_window);
        m->setObjectName(QLatin1String(name));
        for (const char *entry : items) {
            if (entry)
                m->addAction(action(entry));
            else
                m->addSeparator();
        }
        into.append(m);
        return m;
    };
    // Adds items 0 to 5, six actions in all, to the end of a File menu. Both File menus share
    // them, so one showList call updates both.
    auto recentItems = [this](QMenu *file) {
        for (int i = 0; i <= 5; ++i)
            file->addAction(m_recentFiles->item(i));
    };
    // Open Site..., the recent sites and Close Site, a group of their own after the documents'
    // commands.
    auto siteItems = [this](QMenu *file) {
        // Finds the first separator and inserts everything before it, in order. The main File menu
        // becomes New, Open, separator, Open Site, Recent Sites, Close Site, separator, About and
        // so on. The menu needs a separator of its own already, or the group would land at the
        // end.
        QAction *next = nullptr;
        for (QAction *a : file->actions())
            if (a->isSeparator() && !next)
                next = a;
        file->insertSeparator(next);
        file->insertAction(next, action("mnuFileOpenSite"));
        auto *recent = new QMenu(QStringLiteral("Recent Sit&es"), file);
        recent->setObjectName(QStringLiteral("mnuFileRecentSites"));
        file->insertMenu(next, recent);
        file->insertAction(next, action("mnuFileCloseSite"));
        // The list is read from the settings each time the submenu opens, so it needs no updating
        // when a site is opened or closed elsewhere. Clearing the menu also deletes the entries of
        // the last opening, which belong to it.
        connect(recent, &QMenu::aboutToShow, this, [this, recent] {
            recent->clear();
            const QStringList sites = SiteList(m_program.settings).recentSites();
            int number = 1;
            for (const QString &site : sites) {
                // An ampersand marks the access key in a menu text, so those in the path are
                // doubled to be shown: a first site /home/R&D becomes "&1 /home/R&&D".
                QAction *a = recent->addAction(QStringLiteral("&%1 ").arg(number++) +
                                               QString(site).replace(QLatin1Char('&'), QLatin1String("&&")));
                // The path is captured by value because the list it comes from is gone by the time
                // an entry is chosen.
                connect(a, &QAction::triggered, this, [this, site] { OpenSite(m_program, site); });
            }
            if (sites.isEmpty())
                recent->addAction(QStringLiteral("(none)"))->setEnabled(false);
        });
        // The command has no shortcut, so setting its state as the File menu opens is early
        // enough.
        connect(file, &QMenu::aboutToShow, this,
                [this] { action("mnuFileCloseSite")->setEnabled(!m_program.openSites.isEmpty()); });
    };

    // The main window's own menus.
    QMenu *mainFile = menu(m_mainMenus, "mnuFile", QStringLiteral("&File"),
                           {"mnuFileNew", "mnuFileOpen", nullptr, "mnuFileAbout", nullptr, "mnuFileExit"});
    siteItems(mainFile);
    recentItems(mainFile);
    menu(m_mainMenus, "mnuTools", QStringLiteral("&Tools"), {"mnuToolsCheckSite", nullptr, "mnuToolsOptions"});
    menu(m_mainMenus, "mnuWindow", QStringLiteral("&Window"), {})->addAction(m_window.sitePanel()->toggleViewAction());

    // The editor windows' menus.
    QMenu *editorFile = menu(m_editorMenus, "mnuFile", QStringLiteral("&File"),
                             {"mnuFileNew", "mnuFileOpen", "mnuFileClose", "mnuFileSave", "mnuFileSaveAs", nullptr,
                              "mnuFileAbout", nullptr, "mnuFileExit"});
    siteItems(editorFile);
    recentItems(editorFile);
    QMenu *edit = menu(m_editorMenus, "mnuEdit", QStringLiteral("&Edit"),
                       {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", nullptr, "mnuEditUndo", "mnuEditRedo", nullptr,
                        "mnuSearchFind", "mnuSearchFindNext", "mnuSearchReplace", "mnuEditFindInSite", "mnuEditGoTo",
                        "mnuEditGoToFile", nullptr, "mnuEditSelectAll"});
    // Undo Move, the Site panel's, stands after Redo.
    edit->insertAction(edit->actions().value(edit->actions().indexOf(action("mnuEditRedo")) + 1),
                       action("mnuEditUndoMove"));
    // Undo and Redo are enabled exactly when there is something to undo or redo, checked as the
    // menu opens (ActionSet::refresh); their keys always reach them.
    connect(edit, &QMenu::aboutToShow, this, [this] { refresh(true); });
    // Enables Undo and Redo again once the menu closes. Qt ignores the shortcut of a disabled
    // action, so without this Ctrl+Z could stay dead after new typing until the menu was next
    // opened.
    connect(edit, &QMenu::aboutToHide, this, [this] { refresh(); });
    menu(m_editorMenus, "mnuInsert", QStringLiteral("&HTML"),
         {"mnuInsertLink", "mnuInsertImage", "mnuInsertTable", "mnuInsertSound", "mnuInsertColor", "mnuInsertSSI",
          "mnuInsertApplet"});
    BuildJspMenu(menu(m_editorMenus, "mnuJSP", QStringLiteral("&JSP"), {}), m_program);
    menu(m_editorMenus, "mnuTools", QStringLiteral("&Tools"),
         {"mnuToolsViewPage", "mnuToolsProblems", "mnuToolsNextProblem", "mnuToolsPreviousProblem", "mnuToolsCheckSite",
          nullptr, "mnuToolsOptions"});
    QMenu *windows = menu(m_editorMenus, "mnuWindow", QStringLiteral("&Window"),
                          {"mnuWindowCascade", "mnuWindowTile", "mnuWindowArrange"});
    windows->addSeparator();
    windows->addAction(m_window.sitePanel()->toggleViewAction());
    // The open windows are listed afresh at each opening, below the fixed entries.
    connect(windows, &QMenu::aboutToShow, this, [this, windows] { fillWindowList(windows); });
}

// Searches only the direct children, where command() puts its actions. An unknown name gives
// nullptr, and the callers in this class use the result unchecked, so a misspelled name in a list
// shows up as a null action.
QAction *ActionSet::action(const char *name) const
{
    return findChild<QAction *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// Fills the toolbar in the order of ToolbarOrder and records each entry, separators included, in
// m_buttons. Positions count from 1 everywhere else in the class.
void ActionSet::fillToolbar(QToolBar *toolbar)
{
    for (const char *name : ToolbarOrder) {
        QAction *a = nullptr;
        if (name) {
            a = action(name);
            toolbar->addAction(a);
        } else {
            a = toolbar->addSeparator();
            // The entry is appended only afterwards, hence the + 1: the first separator follows
            // five commands and is named Button6.
            a->setObjectName(QStringLiteral("Button%1").arg(m_buttons.size() + 1));
        }
        m_buttons.append(a);
    }
    // Position 7 is Find: five file commands, a separator, then Find. An entry added before it in
    // ToolbarOrder shifts this number. The filter is a child of the button and is deleted with it.
    if (QWidget *find = toolbar->widgetForAction(toolbarButton(7)))
        find->installEventFilter(new NoToolTip(find));
    refresh();
}

// Takes a position counted from 1, separators included, and gives nullptr outside the range.
QAction *ActionSet::toolbarButton(int index) const
{
    return index >= 1 && index <= m_buttons.size() ? m_buttons[index - 1] : nullptr;
}

// Brings the commands' states and the recent files up to date. Undo and Redo show their true state
// only while the Edit menu is open; otherwise they stay enabled so that their keys work.
void ActionSet::refresh(bool editMenuShown)
{
    const bool documents = m_program.documents.AnyDocumentOpen();
    // Starts at the third button because New and Open make sense without a document. The buttons
    // are the menu actions themselves, so this also switches off the menu entries and shortcuts of
    // Save, Find, Cut and the rest.
    for (int i = 3; i <= m_buttons.size(); ++i)
        m_buttons[i - 1]->setEnabled(documents);
    TextBox *text = editMenuShown ? ActiveTextBox(m_program) : nullptr;
    // With the menu open and no active text box, text is null and the entry is disabled.
    action("mnuEditUndo")->setEnabled(!editMenuShown || (text && text->canUndo()));
    action("mnuEditRedo")->setEnabled(!editMenuShown || (text && text->canRedo()));
    action("mnuEditUndoMove")->setEnabled(m_window.sitePanel()->moves().canUndo());
    // Read from the settings at each refresh, so the File menus follow the stored list.
    m_recentFiles->showList(RecentFileList(m_program.settings).paths());
}

// Replaces the list of open windows at the end of the Window menu. Its entries carry the property
// windowListEntry, by which the next call removes them and leaves Cascade, Tile and the other
// fixed items alone.
void ActionSet::fillWindowList(QMenu *windowMenu)
{
    // actions() returns a list of its own, so removing entries from the menu does not disturb the
    // loop.
    for (QAction *a : windowMenu->actions())
        if (a->property("windowListEntry").toBool())
            windowMenu->removeAction(a), a->deleteLater();
    const auto windows = m_window.editors();
    if (windows.isEmpty())
        return;
    // Marked like the entries, so it goes with them; otherwise each opening would leave one more
    // separator behind.
    QAction *separator = windowMenu->addSeparator();
    separator->setProperty("windowListEntry", true);
    int number = 1;
    for (frmNotePad *w : windows) {
        // A document with unsaved changes is marked as in its title.
        const bool modified = m_program.documents.state(w->slot()).IsModified;
        // A second window captioned R&D.html with unsaved changes reads "&2 R&&D.html*".
        QAction *a = windowMenu->addAction(QStringLiteral("&%1 ").arg(number++) +
                                           QString(w->caption()).replace(QLatin1Char('&'), QLatin1String("&&")) +
                                           (modified ? QStringLiteral("*") : QString()));
        a->setProperty("windowListEntry", true);
        a->setCheckable(true);
        a->setChecked(w == m_window.activeEditor());
        // The window may be destroyed while its entry still exists. The QPointer is then null and
        // choosing the entry does nothing, where a plain pointer would dangle.
        QPointer<frmNotePad> target = w;
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                m_window.activateEditor(target);
        });
    }
}
