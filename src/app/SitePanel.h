// SPDX-License-Identifier: GPL-3.0-or-later
// The Site panel, a dock on the left of the main window: the open site's folders and files as a
// tree (filled as folders are opened, watched for changes), with a choice of site when several are
// open. Hidden files and the program's own preview files are left out; open documents are shown in
// bold, a modified one with "*". Enter or a double-click opens a file as File Open does (its window
// brought to the front when it is open). Its context menu: Open, New Page, New Folder, Rename (F2),
// Delete (to the desktop's trash), Copy Path, Undo Move. A file dragged from it into a document's
// text is written there as an address (SiteFileDrop.h); dragged onto a folder of the panel it moves
// there. Renames and moves keep the site's links (SiteMoves.h).
#pragma once

#include "documents/SiteMoves.h"

#include <QDockWidget>
#include <QHash>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QTreeView;
class SiteTreeModel;
struct Program;

class SitePanel : public QDockWidget
{
    Q_OBJECT
public:
    SitePanel(Program &program, QWidget *parent);

    // The open sites changed: the choice follows, and the panel shows the newest site it did not
    // show before.
    void sitesChanged();
    // The documents changed (opened, closed, modified, renamed): their marks follow.
    void documentsChanged();
    // The site shown (empty while none is open), and showing one of the open sites.
    QString site() const { return m_site; }
    void showSite(const QString &folder);
    // The active document's site (empty: none): shown when it is an open site, the panel staying
    // hidden if the user closed it.
    void follow(const QString &folder);

    QTreeView *tree() const { return m_tree; }
    // The file or folder at a row of the tree.
    QString pathAt(const QModelIndex &index) const;
    QModelIndex indexOf(const QString &path) const;

    // The context menu's commands, on a file or folder of the site.
    void openPath(const QString &path);
    void newPage(const QString &folder);
    void newFolder(const QString &folder);
    void deletePath(const QString &path);
    void copyPath(const QString &path);
    // Renames and moves of the site's files, and Undo Move (also in the Edit menu).
    SiteMoves &moves() { return m_moves; }
    void undoMove();
    // What the context menu's Find in Folder runs.
    void setFindInFolder(std::function<void(const QString &folder)> find) { m_findIn = std::move(find); }
    // What the context menu's Check Folder runs.
    void setCheckFolder(std::function<void(const QString &folder)> check) { m_checkIn = std::move(check); }

Q_SIGNALS:
    // A rename typed in the tree, or a row dropped on a folder, has been carried out (moved) or not.
    void moveEnded(bool moved);

private:
    void showMenu(const QPoint &at);
    QString folderOf(const QString &path) const; // a folder itself, or a file's folder

    Program &m_program;
    QComboBox *m_sites = nullptr;
    QTreeView *m_tree = nullptr;
    QFileSystemModel *m_files = nullptr;
    SiteTreeModel *m_model = nullptr;
    QString m_site;
    QStringList m_shownSites; // the open sites as last shown in the choice
    std::function<void(const QString &folder)> m_findIn;
    SiteMoves m_moves;
    std::function<void(const QString &folder)> m_checkIn;
};
