// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SitePanel.h"

#include "core/preview/PreviewPlan.h"
#include "documents/DocumentCommands.h"
#include "documents/SiteCommands.h"
#include "documents/SiteMoves.h"
#include "editor/EditorHost.h"
#include "editor/Program.h"
#include "editor/frmNotePad.h"
#include "editor/text/FileDropFilter.h"
#include "platform/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

// The site's files as the panel shows them: the program's own preview files left out, open
// documents marked.
class SiteTreeModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Open documents by path, with whether each is modified.
    QHash<QString, bool> open;

    // The cast is unchecked: the source model must be a QFileSystemModel, which SitePanel's
    // constructor sets before the tree uses this model.
    QFileSystemModel *files() const { return static_cast<QFileSystemModel *>(sourceModel()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The lookup works only if both sides spell a path alike, so documentsChanged cleans its
        // keys to match filePath. An open page shows as "index.html" in bold, a modified one as
        // "index.html *". Other roles, the edit role among them, fall through, so a rename starts
        // from the bare name.
        if (index.column() == 0 && (role == Qt::DisplayRole || role == Qt::FontRole)) {
            const auto doc = open.constFind(files()->filePath(mapToSource(index)));
            if (doc != open.constEnd()) {
                if (role == Qt::FontRole) {
                    QFont font = QSortFilterProxyModel::data(index, role).value<QFont>();
                    font.setBold(true);
                    return font;
                }
                const QString name = QSortFilterProxyModel::data(index, role).toString();
                return *doc ? name + QStringLiteral(" *") : name;
            }
        }
        return QSortFilterProxyModel::data(index, role);
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // What is edited is the name; the mark is no part of it.
        QString name = value.toString();
        // The mark is cut only where data() adds it, on an open, modified document; value() gives
        // false for a path that is not open. "a.html *" then becomes "a.html".
        if (role == Qt::EditRole && name.endsWith(QLatin1String(" *")) &&
            open.value(files()->filePath(mapToSource(index))))
            name.chop(2);
        // A new name is a move of the site's, which keeps the links to it. It asks its questions
        // once the edit is over: a dialog inside the tree's commit would run while the tree is
        // half way through it. The tree shows the new name as the folder changes.
        if (role == Qt::EditRole && index.column() == 0 && rename) {
            // The lambda holds copies of the callback, path and name, as the index may no longer
            // be valid when it runs. With the model as its context, the call is dropped if the
            // model goes first.
            QTimer::singleShot(
                0, this, [rename = rename, path = files()->filePath(mapToSource(index)), name] { rename(path, name); });
            // The base class is not reached on this way, as QFileSystemModel would then rename the
            // file on disk itself and leave the links behind.
            return false;
        }
        return QSortFilterProxyModel::setData(index, name, role);
    }

    // A file or folder of the panel dropped on a folder moves there (onto a file: beside it).
    bool canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const override
    {
        // Only the panel's own format counts here; the position is not looked at until
        // dropMimeData. Without a moveInto callback every drop is refused.
        return data && data->hasFormat(QLatin1String(SiteFileMime)) && moveInto;
    }
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override
    {
        if (!canDropMimeData(data, action, row, column, parent) || !parent.isValid())
            return false;
        // Row and column play no part, since files have no order of their own: the parent alone
        // gives the folder. A parent of /site/img stays as it is, and /site/img/a.png gives
        // /site/img.
        const QString target = files()->filePath(mapToSource(parent));
        const QString folder = files()->isDir(mapToSource(parent)) ? target : QFileInfo(target).path();
        // As a rename: once the drop is over.
        QTimer::singleShot(0, this,
                           [moveInto = moveInto, path = QString::fromUtf8(data->data(QLatin1String(SiteFileMime))),
                            folder] { moveInto(path, folder); });
        // True would let the view take the move as done and ask the model to remove the dragged
        // rows itself.
        return false; // the panel shows the move as the folders change
    }
    // dropMimeData does not tell these two actions apart: a drop on the panel is a move under
    // either.
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }

    // Both callbacks are set by SitePanel and run from a zero timer, so their results reach nobody
    // here; SitePanel reports the outcome with moveEnded. While rename is empty, setData falls
    // back to the base class.
    std::function<bool(const QString &path, const QString &name)> rename;
    std::function<bool(const QString &path, const QString &folder)> moveInto;

    QMimeData *mimeData(const QModelIndexList &indexes) const override
    {
        QMimeData *data = QSortFilterProxyModel::mimeData(indexes);
        // Only the first index is written, so a drag carries one path, in UTF-8 as dropMimeData
        // reads it back. The base class's own data stays beside it for other targets.
        if (data && !indexes.isEmpty())
            data->setData(QLatin1String(SiteFileMime), files()->filePath(mapToSource(indexes.first())).toUtf8());
        return data;
    }

protected:
    // The parent is an index of the source model, not of this proxy, so it goes to files() without
    // mapping.
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QModelIndex index = files()->index(row, 0, parent);
        const QString name = files()->fileName(index);
        // The name is tested first, so IsPreviewFile is asked about .tmp files alone. Folders with
        // such a name, and .tmp files it does not recognise, stay in the tree.
        if (name.endsWith(QLatin1String(".tmp")) && !files()->isDir(index))
            return !IsPreviewFile(files()->filePath(index));
        return true;
    }
};

namespace
{
// Enter opens what the row shows; F2 renames it.
class SiteTreeView : public QTreeView
{
public:
    using QTreeView::QTreeView;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The Enter that ends a rename is the rename's, not an Open.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid() &&
            state() != EditingState && !m_editEnded) {
            // The base class answers Enter with activated too, so the event stops here to keep the
            // file from being opened twice.
            Q_EMIT activated(currentIndex());
            return;
        }
        QTreeView::keyPressEvent(event);
    }
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Raised before the base class closes the editor and lowered by a zero timer, the flag
        // covers the key event still being handled; a later Enter opens again.
        m_editEnded = true;
        QTimer::singleShot(0, this, [this] { m_editEnded = false; });
        QTreeView::closeEditor(editor, hint);
    }

private:
    bool m_editEnded = false;
};
} // namespace

SitePanel::SitePanel(Program &program, QWidget *parent)
    : QDockWidget(QStringLiteral("Site"), parent), m_program(program)
{
    setObjectName(QStringLiteral("dockSite"));
    toggleViewAction()->setText(QStringLiteral("Site &Panel"));
    toggleViewAction()->setObjectName(QStringLiteral("mnuViewSitePanel"));
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_sites = new QComboBox(box);
    m_sites->setObjectName(QStringLiteral("cboSite"));
    layout->addWidget(m_sites);
    m_files = new QFileSystemModel(this);
    // QDir::Hidden is not among the flags, which is what keeps hidden files out of the tree.
    m_files->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    // A read-only model gives its items neither the editable nor the drop flag, so renaming and
    // dropping in the tree would both stop working.
    m_files->setReadOnly(false);
    m_model = new SiteTreeModel(this);
    m_model->setSourceModel(m_files);
    m_tree = new SiteTreeView(box);
    m_tree->setObjectName(QStringLiteral("treeSite"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    // Columns past the name are hidden. This has to follow setModel, which gives the header its
    // columns.
    for (int column = 1; column < m_files->columnCount(); ++column)
        m_tree->hideColumn(column);
    // Only the edit key starts a rename, which leaves the double-click free to open; the menu's
    // Rename calls edit() directly.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_tree->setDragEnabled(true);
    // Not InternalMove, which is meant for moves within the view: rows are also dragged out into a
    // document's text.
    m_tree->setDragDropMode(QAbstractItemView::DragDrop);
    m_tree->setDefaultDropAction(Qt::MoveAction);
    // m_site is read when the callback runs, not when the edit ended. The marks are brought up to
    // date before moveEnded goes out, and it goes out on failure too, with false.
    m_model->rename = [this](const QString &path, const QString &name) {
        const bool moved = m_moves.rename(m_program, m_site, path, name);
        documentsChanged(); // an open document's mark goes with its file
        Q_EMIT moveEnded(moved);
        return moved;
    };
    m_model->moveInto = [this](const QString &path, const QString &folder) {
        const bool moved = m_moves.moveInto(m_program, m_site, path, folder);
        documentsChanged();
        Q_EMIT moveEnded(moved);
        return moved;
    };
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setUniformRowHeights(true);
    layout->addWidget(m_tree);
    setWidget(box);

    connect(m_tree, &QTreeView::activated, this, [this](const QModelIndex &index) {
        if (!m_files->isDir(m_model->mapToSource(index)))
            openPath(pathAt(index));
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &SitePanel::showMenu);
    // QComboBox sends activated only for a choice made by the user, so the setCurrentIndex in
    // showSite does not call back into showSite.
    connect(m_sites, &QComboBox::activated, this, [this](int index) { showSite(m_sites->itemData(index).toString()); });
    hide();
}

QString SitePanel::pathAt(const QModelIndex &index) const
{
    return index.isValid() ? m_files->filePath(m_model->mapToSource(index)) : QString();
}

// The result is an index of the proxy, as the tree needs; it is invalid for a path the filter
// leaves out.
QModelIndex SitePanel::indexOf(const QString &path) const
{
    return m_model->mapFromSource(m_files->index(path));
}

void SitePanel::sitesChanged()
{
    const QStringList sites = m_program.openSites;
    QString show = m_site;
    // With A shown before and A and B open now, B is chosen; of several new sites the last one
    // wins. If the shown site was closed, the first one left takes its place, and with none left
    // the empty string makes showSite hide the panel.
    for (const QString &site : sites)
        if (!m_shownSites.contains(site))
            show = site; // a site just opened is shown
    if (!sites.contains(show))
        show = sites.value(0);
    m_shownSites = sites;
    m_sites->clear();
    // The text is in the platform's form, while the item's data keeps the path as openSites has
    // it, which findData and showSite compare.
    for (const QString &site : sites)
        m_sites->addItem(QDir::toNativeSeparators(site), site);
    m_sites->setVisible(sites.size() > 1);
    showSite(show);
}

void SitePanel::showSite(const QString &folder)
{
    const int at = m_sites->findData(folder);
    if (at >= 0)
        m_sites->setCurrentIndex(at);
    // The same site is only made visible again, so the tree is not rooted anew. An empty folder
    // goes on even when m_site is empty already, so that the panel gets hidden.
    if (folder == m_site && !folder.isEmpty()) {
        show();
        return;
    }
    m_site = folder;
    if (folder.isEmpty()) {
        m_tree->setRootIndex(QModelIndex());
        hide();
        return;
    }
    setWindowTitle(QStringLiteral("Site: ") + QFileInfo(folder).fileName());
    // The file system model starts to load and watch the folder here; the view's root must then be
    // the proxy's index, which indexOf gives.
    m_files->setRootPath(folder);
    m_tree->setRootIndex(indexOf(folder));
    documentsChanged();
    show();
    raise();
}

void SitePanel::follow(const QString &folder)
{
    if (folder.isEmpty() || folder == m_site || !m_shownSites.contains(folder))
        return;
    // showSite always makes the panel visible for a site, so a panel that was hidden is hidden
    // again afterwards.
    const bool shown = isVisible();
    showSite(folder);
    if (!shown)
        hide();
}

void SitePanel::documentsChanged()
{
    QHash<QString, bool> open;
    // The host is null before the main window is made and once it is gone; the map then stays
    // empty and no file is marked. Documents without a path have no row to mark.
    if (m_program.host)
        for (frmNotePad *w : m_program.host->editors())
            if (w->hasPath())
                open.insert(QDir::cleanPath(w->caption()), m_program.documents.state(w->slot()).IsModified);
    // Modified changes and window openings both lead here, often with nothing new, and an equal
    // map saves the repaint.
    if (open == m_model->open)
        return;
    m_model->open = open;
    // Only the names' marks and fonts change, read afresh as the rows are drawn.
    m_tree->viewport()->update();
}

QString SitePanel::folderOf(const QString &path) const
{
    return QFileInfo(path).isDir() ? path : QFileInfo(path).path();
}

void SitePanel::showMenu(const QPoint &at)
{
    const QModelIndex index = m_tree->indexAt(at);
    // A click below the rows stands for the site's folder itself: New Page and New Folder work
    // there, but Rename and Delete are not offered.
    const QString path = index.isValid() ? pathAt(index) : m_site;
    if (path.isEmpty())
        return;
    const bool file = !QFileInfo(path).isDir();
    QMenu menu(this);
    if (file)
        menu.addAction(QStringLiteral("&Open"), this, [this, path] { openPath(path); });
    menu.addAction(QStringLiteral("&New Page..."), this, [this, path] { newPage(folderOf(path)); });
    menu.addAction(QStringLiteral("New &Folder..."), this, [this, path] { newFolder(folderOf(path)); });
    if (index.isValid()) {
        menu.addSeparator();
        QAction *rename = menu.addAction(QStringLiteral("&Rename"), this, [this, index] { m_tree->edit(index); });
        // This shows the key beside the item; with the menu closed, F2 is handled by the tree's
        // edit trigger.
        rename->setShortcut(QKeySequence(Qt::Key_F2));
        menu.addAction(QStringLiteral("&Delete..."), this, [this, path] { deletePath(path); });
    }
    if (m_moves.canUndo())
        menu.addAction(QStringLiteral("&Undo Move"), this, [this] { undoMove(); });
    menu.addSeparator();
    if (m_findIn)
        menu.addAction(QStringLiteral("F&ind in Folder..."), this, [this, path] { m_findIn(folderOf(path)); });
    if (m_checkIn)
        menu.addAction(QStringLiteral("Chec&k Folder"), this, [this, path] { m_checkIn(folderOf(path)); });
    menu.addAction(QStringLiteral("Copy &Path"), this, [this, path] { copyPath(path); });
    menu.exec(m_tree->viewport()->mapToGlobal(at));
}

void SitePanel::openPath(const QString &path)
{
    if (m_program.host)
        m_program.host->openFile(path);
}

void SitePanel::newPage(const QString &folder)
{
    NewPageIn(m_program, folder);
}

void SitePanel::newFolder(const QString &folder)
{
    const QString name =
        m_program.prompter.inputBox(QStringLiteral("Name of the new folder:"), QStringLiteral("New Folder"));
    if (name.isEmpty())
        return;
    // QDir::filePath would take such a name out of the chosen folder or back to it: ".." means the
    // parent, and a name starting with "/" replaces the folder altogether.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String("..")) {
        m_program.prompter.message(QStringLiteral("A folder's name cannot contain \"/\"."), Buttons::OK,
                                   Icon::Exclamation);
        return;
    }
    const QString path = QDir(folder).filePath(name);
    // An existing path is never passed to mkdir. The second check only picks the ending of the
    // message. Success needs no refresh, as the file system model watches its folders.
    if (QFileInfo::exists(path) || !QDir().mkdir(path))
        m_program.prompter.message(
            QStringLiteral("The folder [") + path + QStringLiteral("] could not be made") +
                (QFileInfo::exists(path) ? QStringLiteral(": it already exists.") : QStringLiteral(".")),
            Buttons::OK, Icon::Exclamation);
}

void SitePanel::deletePath(const QString &path)
{
    DeleteToTrash(m_program, path);
    documentsChanged();
}

void SitePanel::copyPath(const QString &path)
{
    QApplication::clipboard()->setText(QDir::toNativeSeparators(path));
}

void SitePanel::undoMove()
{
    m_moves.undo(m_program);
    documentsChanged();
}
