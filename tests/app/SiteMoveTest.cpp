// SPDX-License-Identifier: GPL-3.0-or-later
// Renames and moves in the Site panel keep every link: a site of pages, a style sheet, SSI and JSP
// files (one in windows-1252 with CR LF, one open with unsaved text) with relative, "/", "..",
// escaped and fragment links; a file renamed and a folder dragged into another, every file's bytes
// compared; a write that fails leaving everything as it was; Undo Move; what is refused.
#include "support/ProgramFixture.h"
#include "support/Within.h"

#include "app/SitePanel.h"
#include "documents/SiteCommands.h"
#include "documents/SiteMoves.h"

#include <QAbstractItemModel>
#include <QDirIterator>
#include <QMap>
#include <QMimeData>
#include <QSignalSpy>
#include <QTreeView>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Files = QMap<QString, QByteArray>;

// The site before anything moves, by path from its root.
const Files Start = {
    {"index.html", "<a href=\"blog/post.html#top\">post</a>\n<img src=\"img/logo%20big.png\" alt=\"\">\n"
                   "<img src='/img/logo%20big.png'>\n<link rel=\"stylesheet\" href=\"css/site.css\">\n"},
    {"other.html", "<a href=\"index.html\">home</a>\n"},
    {"open.html", "<img src=\"img/logo%20big.png\">"},
    {"page.shtml", "<!--#include file=\"inc/menu.html\" -->\n<!--#flastmod virtual=\"img/logo%20big.png\" -->\n"},
    {"blog/post.html",
     "<p>caf\xE9</p>\r\n<img src=\"../img/logo%20big.png?v=2\">\r\n<a href=\"../index.html\">home</a>\r\n"},
    {"css/site.css", "body { background: url(../img/logo%20big.png) }\n@import \"/css/base.css\";\n"},
    {"css/base.css", "p { margin: 0 }\n"},
    {"inc/menu.html", "<a href=\"../index.html\">home</a> <img src=\"../img/logo%20big.png\">"},
    {"shop/cart.jsp", "<%@ include file=\"../inc/menu.html\" %>\n<jsp:include page=\"/inc/menu.html\"/>\n"
                      "<img src=\"../img/logo%20big.png\">\n"},
    {"img/logo big.png", QByteArray("\x89PNG\r\n\x1A\n\0\0logo big.png", 20)},
};

// The unsaved text of open.html: typed before its link.
const QByteArray Draft = "<!-- draft -->";

class SiteMove : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        withoutPreview();
        root = dir.filePath(QStringLiteral("site"));
        for (auto it = Start.begin(); it != Start.end(); ++it) {
            QDir().mkpath(QFileInfo(at(it.key())).path());
            ASSERT_TRUE(WriteAll(at(it.key()), it.value()));
        }
        mainWindow();
        ASSERT_TRUE(OpenSite(*program, root));
        panel = mainWindow().sitePanel();
        open = mainWindow().openFile(at("open.html"));
        ASSERT_NE(open, nullptr);
        open->Text1->setSelStart(0);
        open->Text1->replaceSelection(QString::fromUtf8(Draft));
        processEvents();
        ASSERT_TRUE(modified(open));
    }
    void TearDown() override
    {
        for (const QString &path : immutable)
            setImmutable(path, false);
        ProgramFixture::TearDown();
    }

    QString at(const QString &below) const { return root + QLatin1Char('/') + below; }
    // Every file of the site (hidden ones too) by path from its root.
    Files files() const
    {
        Files found;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            found.insert(path.mid(root.size() + 1), ReadAll(path));
        }
        return found;
    }
    // The row of a path, once the panel has read the folders down to it.
    QModelIndex rowOf(const QString &path)
    {
        QAbstractItemModel *model = panel->tree()->model();
        QModelIndex index;
        Within(10000, [&] {
            for (QString folder = QFileInfo(path).path(); PathInside(folder, root); folder = QFileInfo(folder).path())
                if (model->canFetchMore(panel->indexOf(folder)))
                    model->fetchMore(panel->indexOf(folder));
            index = panel->indexOf(path);
            return index.isValid() && index != panel->indexOf(root);
        });
        return index;
    }
    // What the tree does when a name is typed over a row, and when a row is dropped on a folder.
    // The move runs once the edit or the drop is over; its end is waited for.
    bool renameRow(const QString &path, const QString &name)
    {
        QSignalSpy ended(panel, &SitePanel::moveEnded);
        panel->tree()->model()->setData(rowOf(path), name, Qt::EditRole);
        return Within(10000, [&] { return !ended.isEmpty(); }) && ended.first().first().toBool();
    }
    void dropOn(const QString &path, const QString &folder)
    {
        QAbstractItemModel *model = panel->tree()->model();
        std::unique_ptr<QMimeData> data(model->mimeData({rowOf(path)}));
        ASSERT_TRUE(model->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, rowOf(folder)));
        QSignalSpy ended(panel, &SitePanel::moveEnded);
        model->dropMimeData(data.get(), Qt::MoveAction, -1, -1, rowOf(folder));
        ASSERT_TRUE(Within(10000, [&] { return !ended.isEmpty(); }));
    }
    bool setImmutable(const QString &path, bool on)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        if (done && on)
            immutable << path;
        return done;
    }
    // The site as Start has it, with these files changed (an empty text: the file is gone).
    static Files startWith(const Files &changes)
    {
        Files expected = Start;
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.value().isEmpty())
                expected.remove(it.key());
            else
                expected.insert(it.key(), it.value());
        }
        return expected;
    }

    QString root;
    SitePanel *panel = nullptr;
    frmNotePad *open = nullptr;
    QStringList immutable;
};

// The site once the image is renamed "logo.png" with its links.
const Files Renamed = {
    {"index.html", "<a href=\"blog/post.html#top\">post</a>\n<img src=\"img/logo.png\" alt=\"\">\n"
                   "<img src='/img/logo.png'>\n<link rel=\"stylesheet\" href=\"css/site.css\">\n"},
    {"page.shtml", "<!--#include file=\"inc/menu.html\" -->\n<!--#flastmod virtual=\"img/logo.png\" -->\n"},
    {"blog/post.html", "<p>caf\xE9</p>\r\n<img src=\"../img/logo.png?v=2\">\r\n<a href=\"../index.html\">home</a>\r\n"},
    {"css/site.css", "body { background: url(../img/logo.png) }\n@import \"/css/base.css\";\n"},
    {"inc/menu.html", "<a href=\"../index.html\">home</a> <img src=\"../img/logo.png\">"},
    {"shop/cart.jsp", "<%@ include file=\"../inc/menu.html\" %>\n<jsp:include page=\"/inc/menu.html\"/>\n"
                      "<img src=\"../img/logo.png\">\n"},
    {"img/logo big.png", ""},
    {"img/logo.png", Start["img/logo big.png"]},
};
} // namespace

TEST_F(SiteMove, ARenameAndAFolderMoveRewriteEveryLinkAndNothingElse)
{
    // A link to a page stays a link, the page is read once; a file's mode stays.
    ASSERT_EQ(::symlink("index.html", QFile::encodeName(at("alias.html")).constData()), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(at("blog/post.html")).constData(), 0604), 0);
    // The rename asks once, naming the files; the open document gets the change unsaved.
    prompts.answers = {Answer::Yes};
    ASSERT_TRUE(renameRow(at("img/logo big.png"), QStringLiteral("logo.png")));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Update 8 links in 7 files?"));
    EXPECT_EQ(prompts.messages()[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(prompts.messages()[0].detail, QStringLiteral("index.html\r\nopen.html\r\npage.shtml\r\nblog/post.html\r\n"
                                                           "css/site.css\r\ninc/menu.html\r\nshop/cart.jsp"));
    Files renamed = startWith(Renamed);
    renamed["alias.html"] = renamed["index.html"];
    EXPECT_EQ(files(), renamed);
    EXPECT_TRUE(QFileInfo(at("alias.html")).isSymLink());
    struct stat post = {};
    ASSERT_EQ(::stat(QFile::encodeName(at("blog/post.html")).constData(), &post), 0);
    EXPECT_EQ(post.st_mode & 07777, 0604u);
    EXPECT_EQ(open->Text1->bytes(), Draft + "<img src=\"img/logo.png\">");
    EXPECT_TRUE(modified(open));
    // Its own Undo takes the links back in one step, and Redo brings them again.
    open->Text1->undo();
    EXPECT_EQ(open->Text1->bytes(), Draft + Start["open.html"]);
    open->Text1->redo();

    // The include folder dragged onto the shop's: the pages that include it, and its own links.
    prompts.answers = {Answer::Yes};
    dropOn(at("inc"), at("shop"));
    EXPECT_EQ(prompts.messages().last().text, QStringLiteral("Update 5 links in 3 files?"));
    Files moved = renamed;
    moved.remove("inc/menu.html");
    moved["shop/inc/menu.html"] = "<a href=\"../../index.html\">home</a> <img src=\"../../img/logo.png\">";
    moved["page.shtml"] = "<!--#include file=\"shop/inc/menu.html\" -->\n<!--#flastmod virtual=\"img/logo.png\" -->\n";
    moved["shop/cart.jsp"] = "<%@ include file=\"inc/menu.html\" %>\n<jsp:include page=\"/shop/inc/menu.html\"/>\n"
                             "<img src=\"../img/logo.png\">\n";
    EXPECT_EQ(files(), moved);

    // Edit > Undo Move takes the whole move back, once.
    mainWindow().activateEditor(open);
    QAction *undoMove = mainWindow().findChild<QAction *>(QStringLiteral("mnuEditUndoMove"));
    ASSERT_NE(undoMove, nullptr);
    EXPECT_TRUE(undoMove->isEnabled());
    undoMove->trigger();
    EXPECT_EQ(files(), renamed);
    EXPECT_FALSE(panel->moves().canUndo());
    EXPECT_FALSE(undoMove->isEnabled());
    EXPECT_EQ(prompts.messages().size(), 2);
}

TEST_F(SiteMove, NoOnlyMovesCancelDoesNothingAndUndoGivesTheTextBack)
{
    prompts.answers = {Answer::Cancel};
    EXPECT_FALSE(renameRow(at("img/logo big.png"), QStringLiteral("logo.png")));
    EXPECT_EQ(files(), Start);

    prompts.answers = {Answer::No};
    EXPECT_TRUE(renameRow(at("img/logo big.png"), QStringLiteral("logo.png")));
    EXPECT_EQ(files(), startWith({{"img/logo big.png", ""}, {"img/logo.png", Start["img/logo big.png"]}}));
    EXPECT_EQ(open->Text1->bytes(), Draft + Start["open.html"]);
    panel->undoMove();
    EXPECT_EQ(files(), Start);

    // An open document that was saved goes back to saved with its text.
    prompts.answers = {Answer::Yes};
    open->Text1->setAllBytes(Start["open.html"]);
    program->documents.setModified(open->slot(), false);
    EXPECT_TRUE(renameRow(at("img/logo big.png"), QStringLiteral("logo.png")));
    EXPECT_TRUE(modified(open));
    EXPECT_TRUE(panel->moves().undo(*program));
    EXPECT_EQ(open->Text1->bytes(), Start["open.html"]);
    EXPECT_FALSE(modified(open));
    EXPECT_EQ(files(), Start);
}

TEST_F(SiteMove, AWriteThatFailsLeavesEverythingAsItWas)
{
    // Written after the site's own pages: those are put back.
    if (!setImmutable(at("css/site.css"), true))
        GTEST_SKIP() << "needs root and a file system with immutable files";
    prompts.answers = {Answer::Yes};
    EXPECT_FALSE(renameRow(at("img/logo big.png"), QStringLiteral("logo.png")));
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[1].text.toStdString(),
              (QStringLiteral("The links could not be updated: [") + at("css/site.css") +
               QStringLiteral("] could not be written: Existing file ") + at("css/site.css") +
               QStringLiteral(" is not writable: Operation not permitted\r\nNothing was moved or changed."))
                  .toStdString());
    EXPECT_EQ(prompts.messages()[1].icon, Icon::Exclamation);
    EXPECT_EQ(files(), Start);
    EXPECT_EQ(open->Text1->bytes(), Draft + Start["open.html"]);
    EXPECT_FALSE(panel->moves().canUndo());
}

TEST_F(SiteMove, UndoMoveRefusesOnceAFileItTouchedHasChanged)
{
    prompts.answers = {Answer::Yes};
    ASSERT_TRUE(renameRow(at("img/logo big.png"), QStringLiteral("logo.png")));
    ASSERT_TRUE(WriteAll(at("css/site.css"), "changed since"));
    EXPECT_FALSE(panel->moves().undo(*program));
    EXPECT_EQ(prompts.messages().last().text, QStringLiteral("The move cannot be undone: [") + at("css/site.css") +
                                                  QStringLiteral("] has changed since."));
    EXPECT_TRUE(QFileInfo::exists(at("img/logo.png")));
    // And once an open document it changed has been edited.
    ASSERT_TRUE(WriteAll(at("css/site.css"), Renamed["css/site.css"]));
    open->Text1->replaceSelection(QStringLiteral("x"));
    EXPECT_FALSE(panel->moves().undo(*program));
    EXPECT_EQ(prompts.messages().last().text, QStringLiteral("The move cannot be undone: [") + at("open.html") +
                                                  QStringLiteral("] has been edited since."));
    EXPECT_EQ(files()["index.html"], Renamed["index.html"]);
}

TEST_F(SiteMove, WhatCannotBeDoneIsRefusedPlainlyAndNothingChanges)
{
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(at("out")).constData()), 0);
    const Files before = files();
    SiteMoves &moves = panel->moves();
    const struct {
        const char *name;
        std::function<bool()> act;
        QString message;
    } cases[] = {
        {"NameTaken", [&] { return renameRow(at("index.html"), QStringLiteral("other.html")); },
         QStringLiteral("[") + at("other.html") +
             QStringLiteral("] already exists. Nothing was moved: choose another "
                            "name.")},
        {"SlashInTheName", [&] { return renameRow(at("index.html"), QStringLiteral("../index.html")); },
         QStringLiteral("A name cannot contain \"/\".")},
        {"OntoItsOwnFolder", [&] { return moves.moveInto(*program, root, at("blog/post.html"), at("blog")); },
         QString()},
        {"IntoItself", [&] { return moves.moveInto(*program, root, at("blog"), at("blog")); },
         QStringLiteral("The folder [") + at("blog") + QStringLiteral("] cannot be moved into itself.")},
        {"IntoItsOwnSubfolder", [&] { return moves.moveInto(*program, root, at("shop"), at("shop/inc")); },
         QStringLiteral("The folder [") + at("shop") + QStringLiteral("] cannot be moved into itself.")},
        {"OutOfTheSite", [&] { return moves.moveInto(*program, root, at("index.html"), elsewhere); },
         QStringLiteral("[") + elsewhere + QStringLiteral("/index.html] is outside the site [") + root +
             QStringLiteral("]. Files are moved only within their site.")},
        {"ThroughALinkOutOfTheSite", [&] { return moves.moveInto(*program, root, at("index.html"), at("out")); },
         QStringLiteral("[") + at("out/index.html") + QStringLiteral("] is outside the site [") + root +
             QStringLiteral("]. Files are moved only within their site.")},
        {"TheSiteItself", [&] { return moves.rename(*program, root, root, QStringLiteral("site2")); },
         QStringLiteral("The site's own folder cannot be renamed or moved here.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.asked.clear();
        EXPECT_FALSE(c.act());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(prompts.messages()[0].text, c.message);
            EXPECT_EQ(prompts.messages()[0].buttons, Buttons::OK);
        }
        EXPECT_EQ(files(), before);
    }

    // A document with unsaved changes asks before it moves; its window follows when it does.
    prompts.asked.clear();
    prompts.answers = {Answer::No};
    EXPECT_FALSE(renameRow(at("open.html"), QStringLiteral("draft.html")));
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("[") + at("open.html") +
                  QStringLiteral("] has unsaved changes. Move it all the same? Its window follows it, with the "
                                 "changes still unsaved."));
    EXPECT_EQ(files(), before);
    prompts.answers = {Answer::Yes};
    EXPECT_TRUE(renameRow(at("open.html"), QStringLiteral("draft.html")));
    EXPECT_EQ(open->caption(), at("draft.html"));
    EXPECT_TRUE(modified(open));
}
