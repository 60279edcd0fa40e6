// SPDX-License-Identifier: GPL-3.0-or-later
// The Options dialog's folder list: it opens at the stored default folder, and a double-click opens
// a folder without folding it.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "options/frmOptions.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

namespace
{
class FolderList : public ProgramFixture
{
protected:
    void TearDown() override
    {
        options.reset(); // before the main window it stands over
        ProgramFixture::TearDown();
    }
    QModelIndex indexOf(const QString &path) const
    {
        return static_cast<const QFileSystemModel *>(options->DirList->model())->index(path);
    }
    // Shows the dialog and waits until the list has read the folders on the way to the stored one.
    void show(const QString &stored)
    {
        store->StoreSetting(Key::Settings, Key::DefaultDirectory, stored);
        options = std::make_unique<frmOptions>(*program, &mainWindow());
        options->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options.get()));
        auto *model = static_cast<QFileSystemModel *>(options->DirList->model());
        ASSERT_TRUE(Within(5000, [&] {
            const QModelIndex parent = indexOf(QFileInfo(stored).path());
            return parent.isValid() && !model->canFetchMore(parent) && model->rowCount(parent) > 1;
        }));
        processEvents();
    }
    bool inView(const QModelIndex &index) const
    {
        return options->DirList->viewport()->rect().contains(options->DirList->visualRect(index));
    }

    std::unique_ptr<frmOptions> options;
};
} // namespace

// The stored folder stands among many others that the list reads after it has opened: the list
// still shows it, highlighted.
TEST_F(FolderList, OpensAtTheStoredFolder)
{
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("many/f%1").arg(i, 3, 10, QLatin1Char('0')))));
    const QString stored = dir.filePath(QStringLiteral("many/f119"));
    show(stored);
    const QPersistentModelIndex index(indexOf(stored));
    ASSERT_TRUE(index.isValid());
    EXPECT_EQ(options->DirList->currentIndex(), index);
    // The folders come in batches (slowly on a busy machine): once all of them are in, the list has
    // been scrolled back to the stored one.
    const auto *model = static_cast<const QFileSystemModel *>(options->DirList->model());
    EXPECT_TRUE(Within(10000, [&] { return model->rowCount(index.parent()) == 120 && inView(index); }))
        << "the stored folder is out of sight";
    EXPECT_EQ(options->txtDir->text(), stored);
}

// A double-click on an open folder keeps it open, and makes it the list's path.
TEST_F(FolderList, DoubleClickOpensAFolderWithoutFoldingIt)
{
    const QString site = dir.filePath(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(site + QStringLiteral("/pages")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("other"))));
    show(dir.filePath(QStringLiteral("other")));
    // Persistent: the folders are sorted as they come in, and a plain index would then name
    // whichever folder took its row.
    const QPersistentModelIndex index(indexOf(site));
    ASSERT_TRUE(index.isValid());
    auto *model = static_cast<QFileSystemModel *>(options->DirList->model());
    options->DirList->expand(index);
    ASSERT_TRUE(Within(5000, [&] { return model->rowCount(index) == 1; }));
    // The user turns the wheel over the list, to the folder: the list stays there while folders
    // still come in.
    QWheelEvent wheel(QPointF(10, 10), options->DirList->viewport()->mapToGlobal(QPoint(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(options->DirList->viewport(), &wheel);
    options->DirList->scrollTo(index);
    processEvents();
    ASSERT_TRUE(options->DirList->isExpanded(index));
    const QPoint at = options->DirList->visualRect(index).center();
    // As the window system delivers a double-click: press, release, press, double-click, release.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, options->DirList->viewport()->mapToGlobal(at), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(options->DirList->viewport(), &event);
    }
    processEvents();
    EXPECT_TRUE(options->DirList->isExpanded(index)) << "the folder was folded";
    EXPECT_EQ(options->txtDir->text(), site);
    EXPECT_EQ(options->dirListPath(), site);
}
