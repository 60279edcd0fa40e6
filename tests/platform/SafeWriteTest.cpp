// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file whose folder takes no new file: the file is written over in place, and a write that
// fails there puts the old contents back. Saving a file that is replaced keeps its owner, group,
// mode and attributes; one with other hard links is written over in place.
#include "support/Files.h"
#include "support/FolderLock.h"

#include "platform/Folders.h"
#include "platform/SafeWrite.h"
#include "platform/UnfinishedWrite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
// A folder of the test's that takes no new file while the test runs.
class LockedFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("site"));
        ASSERT_TRUE(QDir().mkpath(folder));
        page = folder + QStringLiteral("/page.html");
        ASSERT_TRUE(WriteAll(page, "the old contents\r\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), 0640), 0);
        folderLock = std::make_unique<FolderLock>(folder);
    }
    bool lock() { return folderLock->lock(); }

    static struct stat statOf(const QString &path)
    {
        struct stat s = {};
        ::stat(QFile::encodeName(path).constData(), &s);
        return s;
    }
    QStringList folderEntries() const
    {
        return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
    static QStringList cacheEntries()
    {
        return QDir(Folders::tempFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }

    QTemporaryDir dir;
    QString folder, page;
    std::unique_ptr<FolderLock> folderLock;
};
} // namespace

TEST_F(LockedFolder, WritableFileIsWrittenInPlaceKeepingItsModeAndNothingElseStays)
{
    if (!lock())
        GTEST_SKIP() << "this file system cannot lock a folder";
    const struct stat before = statOf(page);
    const QByteArray text = QByteArray("<p>new and longer contents</p>\r\n").repeated(100);
    EXPECT_EQ(WriteWholeFile(page, text), QString());
    EXPECT_EQ(ReadAll(page), text);
    const struct stat after = statOf(page);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("page.html")});
    EXPECT_EQ(cacheEntries(), QStringList()) << "the copy of the old contents stayed";
    // Shorter contents leave nothing of the longer ones behind.
    EXPECT_EQ(WriteWholeFile(page, "x\r\n"), QString());
    EXPECT_EQ(ReadAll(page), QByteArray("x\r\n"));
}

// The in-place write stops short (here at the process's file size limit): the old contents go back
// and the message gives the system's reason and says what happened.
TEST_F(LockedFolder, InPlaceWriteThatFailsPutsTheOldContentsBack)
{
    if (!lock())
        GTEST_SKIP() << "this file system cannot lock a folder";
    const QByteArray old = ReadAll(page);
    struct rlimit saved = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString failure = WriteWholeFile(page, QByteArray(10000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(failure.startsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QLatin1String("old contents have been put back"))) << failure.toStdString();
    EXPECT_EQ(ReadAll(page), old);
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("page.html")});
    EXPECT_EQ(cacheEntries(), QStringList());
}

// What the folder's lock does not make writable stays refused, with nothing changed.
TEST_F(LockedFolder, FileTheUserCannotWriteOrThatIsNotThereIsStillRefused)
{
    if (!lock())
        GTEST_SKIP() << "this file system cannot lock a folder";
    const QString missing = folder + QStringLiteral("/new.html");
    EXPECT_NE(WriteWholeFile(missing, "x"), QString());
    EXPECT_FALSE(QFileInfo::exists(missing));
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), 0440), 0);
        EXPECT_NE(WriteWholeFile(page, "x"), QString());
        EXPECT_EQ(ReadAll(page), QByteArray("the old contents\r\n"));
    }
    EXPECT_EQ(cacheEntries(), QStringList());
}

namespace
{
// A page in a folder that takes new files: saving replaces it, and what the old file was besides
// its bytes (owner, group, mode, attributes, links) stays.
class ReplacedFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        page = dir.filePath(QStringLiteral("page.html"));
        ASSERT_TRUE(WriteAll(page, "the old contents\r\n"));
    }
    static struct stat linkStat(const QString &path)
    {
        struct stat s = {};
        ::lstat(QFile::encodeName(path).constData(), &s);
        return s;
    }
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }

    QTemporaryDir dir;
    QString page;
};

struct Ownership {
    const char *name;
    const char *user;  // nullptr: the test's own
    const char *group; // nullptr: the test's own
    mode_t mode;
};

class KeptOwnership : public ReplacedFile, public ::testing::WithParamInterface<Ownership>
{
};

const Ownership ownerships[] = {
    {"NobodyNogroupGroupWritable", "nobody", "nogroup", 0664},
    {"OwnOwnerOnlyReadable", nullptr, nullptr, 0600},
    {"OwnUserNogroupSetGroupId", nullptr, "nogroup", 02664},
    {"NobodyOwnGroupReadOnlyForOthers", "nobody", nullptr, 0644},
};
} // namespace

TEST_P(KeptOwnership, SaveKeepsOwnerGroupAndMode)
{
    const Ownership &o = GetParam();
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (o.user) {
        const struct passwd *user = ::getpwnam(o.user);
        ASSERT_NE(user, nullptr);
        uid = user->pw_uid;
    }
    if (o.group) {
        const struct group *group = ::getgrnam(o.group);
        ASSERT_NE(group, nullptr);
        gid = group->gr_gid;
    }
    const QByteArray name = QFile::encodeName(page);
    if (::chown(name.constData(), uid, gid) != 0)
        GTEST_SKIP() << "only root can give a file to " << (o.user ? o.user : "") << ":" << (o.group ? o.group : "");
    ASSERT_EQ(::chmod(name.constData(), o.mode), 0);

    EXPECT_EQ(WriteWholeFile(page, "<p>new</p>\r\n"), QString());
    EXPECT_EQ(ReadAll(page), QByteArray("<p>new</p>\r\n"));
    const struct stat after = linkStat(page);
    EXPECT_EQ(after.st_uid, uid);
    EXPECT_EQ(after.st_gid, gid);
    EXPECT_EQ(after.st_mode & 07777, o.mode);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("page.html")});
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptOwnership, ::testing::ValuesIn(ownerships),
                         [](const auto &info) { return std::string(info.param.name); });

// Every hard link of the page gets the new text: the page is written over where it is, its old
// contents kept aside only while the write runs.
TEST_F(ReplacedFile, HardLinksAllGetTheNewText)
{
    const QString other = dir.filePath(QStringLiteral("other-name.html"));
    ASSERT_EQ(::link(QFile::encodeName(page).constData(), QFile::encodeName(other).constData()), 0);
    const struct stat before = linkStat(page);
    const QByteArray text = QByteArray("<p>new and longer</p>\r\n").repeated(50);

    EXPECT_EQ(WriteWholeFile(page, text), QString());
    EXPECT_EQ(ReadAll(page), text);
    EXPECT_EQ(ReadAll(other), text);
    const struct stat after = linkStat(page);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("other-name.html"), QStringLiteral("page.html")}));
    EXPECT_EQ(entries(Folders::tempFolder()), QStringList()) << "the copy of the old contents stayed";
    EXPECT_EQ(entries(UnfinishedWrites::folder()), QStringList()) << "the record of the write stayed";
    // Shorter contents leave nothing of the longer ones.
    EXPECT_EQ(WriteWholeFile(other, "x\r\n"), QString());
    EXPECT_EQ(ReadAll(page), QByteArray("x\r\n"));
}

// Saving through a symbolic link writes the file it names; the link stays a link, also one whose
// file is not there yet.
TEST_F(ReplacedFile, SymbolicLinkStaysALinkAndItsFileGetsTheText)
{
    const QString link = dir.filePath(QStringLiteral("link.html"));
    ASSERT_EQ(::symlink("page.html", QFile::encodeName(link).constData()), 0);
    EXPECT_EQ(WriteWholeFile(link, "through the link\r\n"), QString());
    EXPECT_TRUE(S_ISLNK(linkStat(link).st_mode));
    EXPECT_EQ(ReadAll(page), QByteArray("through the link\r\n"));

    const QString dangling = dir.filePath(QStringLiteral("dangling.html"));
    ASSERT_EQ(::symlink("made-by-save.html", QFile::encodeName(dangling).constData()), 0);
    EXPECT_EQ(WriteWholeFile(dangling, "a new file\r\n"), QString());
    EXPECT_TRUE(S_ISLNK(linkStat(dangling).st_mode));
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("made-by-save.html"))), QByteArray("a new file\r\n"));
}

TEST_F(ReplacedFile, ExtendedAttributesAreKeptAndNoOthersAdded)
{
    const QByteArray name = QFile::encodeName(page);
    if (::setxattr(name.constData(), "user.tagsmith.origin", "hand-written", 12, 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes: " << std::strerror(errno);
    ASSERT_EQ(::setxattr(name.constData(), "user.empty", "", 0, 0), 0);

    EXPECT_EQ(WriteWholeFile(page, "new\r\n"), QString());
    EXPECT_EQ(ReadAll(page), QByteArray("new\r\n"));
    char value[64] = {};
    EXPECT_EQ(::getxattr(name.constData(), "user.tagsmith.origin", value, sizeof value), 12);
    EXPECT_STREQ(value, "hand-written");
    EXPECT_EQ(::getxattr(name.constData(), "user.empty", value, sizeof value), 0);
    char names[256] = {};
    const ssize_t n = ::listxattr(name.constData(), names, sizeof names);
    EXPECT_EQ(QByteArray(names, int(n)), QByteArray("user.tagsmith.origin\0user.empty\0", 32));
}

// The record of a write over in place reads back as written, whatever the paths hold, and a record
// cut short or of something else reads as nothing.
TEST(UnfinishedWriteRecord, ReadsBackAndRefusesWhatIsNotWhole)
{
    const UnfinishedWrite write{QStringLiteral("/site/a page\nwith: odd%20names.html"),
                                QStringLiteral("/cache/Tagsmith/temp/a.html.Xy12Ab.old"),
                                4242,
                                {}};
    const QByteArray bytes = UnfinishedWrites::encode(write);
    EXPECT_EQ(bytes,
              QByteArray("Tagsmith in-place write 1\npid: 4242\npage: /site/a%20page%0Awith%3A%20odd%2520names.html\n"
                         "old contents: /cache/Tagsmith/temp/a.html.Xy12Ab.old\n"));
    const auto back = UnfinishedWrites::decode(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->page, write.page);
    EXPECT_EQ(back->oldContents, write.oldContents);
    EXPECT_EQ(back->pid, 4242);

    const struct {
        const char *name;
        QByteArray bytes;
    } refused[] = {
        {"cut inside the last line", bytes.chopped(5)},
        {"no process id", QByteArray(bytes).replace("pid: 4242\n", "")},
        {"a relative page", QByteArray(bytes).replace("page: /", "page: ")},
        {"something else", "Tagsmith recovery copy 1\n"},
        {"empty", QByteArray()},
    };
    for (const auto &r : refused)
        EXPECT_FALSE(UnfinishedWrites::decode(r.bytes).has_value()) << r.name;
}

// The user may write another user's page but cannot give a new file its owner: the page is written
// over in place and keeps its owner, group and mode. Root acts as such a user here: with its file
// system user id set to nobody's, this thread loses the right to give files away.
TEST_F(ReplacedFile, PageOfAnotherUserIsWrittenOverInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of two other users";
    // getpwnam answers in one buffer: each answer is copied before the next question.
    const struct passwd *user = ::getpwnam("nobody");
    ASSERT_NE(user, nullptr);
    const struct passwd nobody = *user;
    user = ::getpwnam("daemon");
    ASSERT_NE(user, nullptr);
    const struct passwd daemon = *user;
    // The folders the program keeps its copy and record in belong to the user at work.
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toLocal8Bit());
    for (const QString &folder : {Folders::tempFolder(), UnfinishedWrites::folder()}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        for (QString f = folder; f != dir.path(); f = QFileInfo(f).path())
            ASSERT_EQ(::chown(QFile::encodeName(f).constData(), nobody.pw_uid, nobody.pw_gid), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QByteArray name = QFile::encodeName(page);
    ASSERT_EQ(::chown(name.constData(), daemon.pw_uid, daemon.pw_gid), 0);
    ASSERT_EQ(::chmod(name.constData(), 0666), 0);
    const struct stat before = linkStat(page);

    ::setfsgid(nobody.pw_gid);
    ::setfsuid(nobody.pw_uid);
    const QString failure = WriteWholeFile(page, "written by nobody\r\n");
    ::setfsuid(0);
    ::setfsgid(0);

    EXPECT_EQ(failure, QString());
    EXPECT_EQ(ReadAll(page), QByteArray("written by nobody\r\n"));
    const struct stat after = linkStat(page);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, daemon.pw_uid);
    EXPECT_EQ(after.st_gid, daemon.pw_gid);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(entries(dir.path()),
              (QStringList{QStringLiteral("cache"), QStringLiteral("page.html"), QStringLiteral("state")}));
    EXPECT_EQ(entries(Folders::tempFolder()), QStringList());
    EXPECT_EQ(entries(UnfinishedWrites::folder()), QStringList());
}

// A name as long as a name can be (249 to 255 bytes) leaves no room for the longer one a new file
// has on its way: such a file is still made, written over, and nothing else is left beside it.
TEST(LongNames, AFileWhoseNameIsAsLongAsANameCanBeIsWrittenOver)
{
    QTemporaryDir dir;
    for (const int bytes : {248, 249, 252, 255}) {
        SCOPED_TRACE(bytes);
        // "é" takes two bytes: the name's length in bytes is what the file system counts.
        const QString name =
            QString(4, QChar(0xE9)) + QString(bytes - 8 - 5, QLatin1Char('a')) + QStringLiteral(".html");
        ASSERT_EQ(QFile::encodeName(name).size(), bytes);
        const QString path = dir.filePath(name);
        EXPECT_EQ(WriteWholeFile(path, "made"), QString());
        EXPECT_EQ(WriteWholeFile(path, "written over"), QString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("written over"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile::remove(path);
    }
}
