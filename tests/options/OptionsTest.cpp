// SPDX-License-Identifier: GPL-3.0-or-later
// The Options dialog: its folder list and what it stores. What the options change in the editor
// windows is tested with the windows (preview, colouring).
#include "insert/MarkupFixture.h"
#include "support/Within.h"

#include "options/frmOptions.h"

#include <QFileSystemModel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace
{
class Options : public PageFixture
{
protected:
    void TearDown() override
    {
        owned.reset();
        PageFixture::TearDown();
    }
    // The dialog as Tools Options makes it, shown and active.
    frmOptions *open()
    {
        owned = std::make_unique<frmOptions>(*program, &mainWindow());
        owned->show();
        owned->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(owned.get()));
        return owned.get();
    }

    std::unique_ptr<frmOptions> owned;
};
} // namespace

// Enter in the folder list opens the highlighted folder: the box shows it, and the dialog stays.
TEST_F(Options, EnterInTheFolderListOpensTheFolderAndPressesNothing)
{
    const QString sub = dir.filePath(QStringLiteral("pages"));
    ASSERT_TRUE(QDir().mkpath(sub));
    frmOptions *options = open();
    QTreeView *list = Child<QTreeView>(options, QStringLiteral("DirList"));
    const auto *model = list->model();
    QModelIndex index;
    ASSERT_TRUE(Within(5000, [&] {
        index = static_cast<const QFileSystemModel *>(model)->index(sub);
        return index.isValid();
    }));
    list->setCurrentIndex(index);
    list->setFocus(Qt::TabFocusReason);
    Keys::Click(options->focusWidget(), Qt::Key_Return);
    processEvents();
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(Child<QLineEdit>(options, QStringLiteral("txtDir"))->text(), sub);
    EXPECT_EQ(options->dirListPath(), sub);
    EXPECT_EQ(store->LoadSetting(Key::Settings, Key::DefaultDirectory), dir.path()) << "OK was pressed";
}
