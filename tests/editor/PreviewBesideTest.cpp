// SPDX-License-Identifier: GPL-3.0-or-later
// A page whose preview file cannot go beside it: a file of that name is the user's own, or the
// folder takes no new file. The preview goes to the temporary folder and still shows the page; the
// user's file keeps its bytes through opening, editing, previews, saving and closing.
#include "support/FolderLock.h"
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "core/preview/PreviewPlan.h"
#include "documents/DocumentCommands.h"
#include "editor/preview/PreviewServer.h"

#include <QSignalSpy>
#include <QWebEngineView>

namespace
{
struct Folder {
    const char *name;
    bool usersFile;    // page.html.tmp beside the page is the user's
    bool takesNoFiles; // the page's folder is locked against new files
};

class BesidePage : public ProgramFixture
{
};

class PreviewBeside : public BesidePage, public ::testing::WithParamInterface<Folder>
{
};

const QByteArray UsersFile = "my own notes, kept under this name\n";

const Folder folders[] = {
    {"UsersOwnTmpFile", true, false},
    {"FolderTakesNoNewFile", false, true},
    {"UsersOwnTmpFileInAFolderThatTakesNoNewFile", true, true},
};
} // namespace

TEST_P(PreviewBeside, PreviewGoesToTheTemporaryFolderAndTheUsersFileKeepsItsBytes)
{
    const Folder &c = GetParam();
    const QString site = dir.filePath(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(site));
    const QString page = site + QStringLiteral("/page.html");
    const QString users = page + QStringLiteral(".tmp");
    ASSERT_TRUE(WriteAll(page, "<title>Mine</title><p>a</p>\n"));
    if (c.usersFile) {
        ASSERT_TRUE(WriteAll(users, UsersFile));
    }
    FolderLock lock(site);
    if (c.takesNoFiles && !lock.lock())
        GTEST_SKIP() << "this file system cannot lock a folder";
    const QStringList entries = QDir(site).entryList(QDir::Files | QDir::Hidden);
    mainWindow();

    OpenDocument(*program, page);
    frmNotePad *w = active();
    ASSERT_NE(w, nullptr);
    const QString inTemp = PreviewFileInTemp(page, w->Tag());
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(Within(15000, [&] { return updates.size() == 1; }));
    EXPECT_TRUE(Within(15000, [&] { return PreviewFileOf(w->browser->url()) == inTemp; }))
        << PreviewFileOf(w->browser->url()).toStdString();
    EXPECT_TRUE(Within(15000, [&] { return w->browser->title() == QStringLiteral("Mine"); }))
        << w->browser->title().toStdString();

    w->Text1->replaceSelection(QStringLiteral("<title>Edited</title>"));
    ASSERT_TRUE(Within(15000, [&] { return updates.size() == 2; }));
    EXPECT_TRUE(Within(15000, [&] { return w->browser->title() == QStringLiteral("Edited"); }))
        << w->browser->title().toStdString();
    EXPECT_EQ(readFile(inTemp),
              PreviewHeader(inTemp).toUtf8() + "\r\n<title>Edited</title><title>Mine</title><p>a</p>\r\n");

    SaveDocument(*program);
    EXPECT_FALSE(modified(w));
    EXPECT_EQ(readFile(page), QByteArray("<title>Edited</title><title>Mine</title><p>a</p>\n"));
    w->close();
    processEvents();
    EXPECT_TRUE(editors().isEmpty());

    EXPECT_FALSE(QFile::exists(inTemp)) << "closing deletes the preview file in the temporary folder";
    EXPECT_EQ(readFile(users), c.usersFile ? UsersFile : QByteArray("<missing>"));
    EXPECT_EQ(QDir(site).entryList(QDir::Files | QDir::Hidden), entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewBeside, ::testing::ValuesIn(folders),
                         [](const auto &info) { return std::string(info.param.name); });

// Save As moves the document: its preview file in the temporary folder goes, the user's file stays.
TEST_F(BesidePage, SaveAsDeletesThePreviewFileNotTheUsers)
{
    const QString page = writeFile(QStringLiteral("page.html"), "<p>a</p>\n");
    const QString users = writeFile(QStringLiteral("page.html.tmp"), UsersFile);
    const QString moved = dir.filePath(QStringLiteral("moved.html"));
    mainWindow();
    OpenDocument(*program, page);
    frmNotePad *w = active();
    const QString inTemp = PreviewFileInTemp(page, w->Tag());
    QSignalSpy updates(w, &frmNotePad::previewUpdated);
    ASSERT_TRUE(Within(15000, [&] { return updates.size() == 1; }));
    ASSERT_TRUE(QFile::exists(inTemp));

    prompts.files = {moved};
    SaveDocumentAs(*program);
    EXPECT_EQ(w->caption(), moved);
    EXPECT_FALSE(QFile::exists(inTemp));
    EXPECT_EQ(readFile(users), UsersFile);
    // With nothing in its way, the moved document's preview goes beside it again.
    ASSERT_TRUE(Within(15000, [&] { return updates.size() == 2; }));
    EXPECT_TRUE(Within(15000, [&] { return PreviewFileOf(w->browser->url()) == moved + QStringLiteral(".tmp"); }))
        << PreviewFileOf(w->browser->url()).toStdString();
}
