// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file whose folder takes no new file: the file is written over in place, and a write that
// fails there puts the old contents back. The folder is locked for real: made immutable for root
// (who passes over a folder's mode), read-only by its mode for anyone else.
#include "support/Files.h"

#include "platform/Folders.h"
#include "platform/SafeWrite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
    }
    void TearDown() override { unlock(); }

    // False when this system cannot lock a folder against its user.
    bool lock()
    {
        if (::geteuid() == 0)
            locked = setImmutable(true);
        else
            locked = ::chmod(QFile::encodeName(folder).constData(), 0555) == 0;
        // The lock must hold for real: no new file can be made beside the page.
        return locked && !WriteAll(folder + QStringLiteral("/probe"), "x");
    }
    void unlock()
    {
        if (!locked)
            return;
        if (::geteuid() == 0)
            setImmutable(false);
        else
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        locked = false;
    }
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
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
    bool locked = false;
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
