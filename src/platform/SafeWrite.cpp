// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeWrite.h"

#include "platform/Folders.h"
#include "platform/UnfinishedWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Qt's description, with the system's reason added where Qt leaves it out: a file on a read-only
// disk is only "not writable" to Qt.
QString reasonOf(const QFileDevice &file, int error)
{
    QString text = file.errorString();
    const QString system = error ? systemReason(error) : QString();
    if (!system.isEmpty() && !text.contains(system, Qt::CaseInsensitive))
        text += (text.isEmpty() ? QString() : QStringLiteral(": ")) + system;
    return text;
}

// Why a file is written over in place rather than replaced; said when that write fails.
const char *const FolderTakesNoFile = "its folder takes no new files";
const char *const HasOtherLinks = "it has other hard links";
const char *const NameTooLong = "its name is as long as a name can be, which leaves none for the new file's";
const char *const OwnerCannotBeGiven = "a new file cannot be given its owner, group and mode";
const char *const AttributesCannotBeGiven = "a new file cannot be given its access control lists or extended "
                                            "attributes";

// What a call of the listxattr or getxattr family gives, asked first for its size (none when the
// file system keeps no such thing, or on an error).
std::optional<QByteArray> attributeCall(const std::function<ssize_t(char *, size_t)> &call)
{
    for (;;) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, '\0');
        const ssize_t n = call(value.data(), size_t(size));
        if (n < 0 && errno == ERANGE)
            continue; // it grew meanwhile
        if (n < 0)
            return std::nullopt;
        value.truncate(n);
        return value;
    }
}

QList<QByteArray> attributeNames(const std::function<ssize_t(char *, size_t)> &list)
{
    QList<QByteArray> names = attributeCall(list).value_or(QByteArray()).split('\0');
    names.removeAll(QByteArray());
    return names;
}

// Gives the new file (open as fd) what the old one at path had: owner and group, extended
// attributes and access control lists (exactly those), and mode, in that order, since a change of
// owner clears the set-user-id bits and some attributes. Why it cannot, or nothing.
const char *carryOver(int fd, const QString &path, const struct stat &old)
{
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return OwnerCannotBeGiven;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return OwnerCannotBeGiven;

    const QByteArray name = QFile::encodeName(path);
    const QList<QByteArray> oldNames =
        attributeNames([&](char *names, size_t size) { return ::listxattr(name.constData(), names, size); });
    // What the new file took from its folder (a default access control list) and the old one lacked.
    for (const QByteArray &attribute :
         attributeNames([fd](char *names, size_t size) { return ::flistxattr(fd, names, size); }))
        if (!oldNames.contains(attribute) && ::fremovexattr(fd, attribute.constData()) != 0)
            return AttributesCannotBeGiven;
    for (const QByteArray &attribute : oldNames) {
        const auto value = attributeCall(
            [&](char *data, size_t size) { return ::getxattr(name.constData(), attribute.constData(), data, size); });
        if (!value || ::fsetxattr(fd, attribute.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return AttributesCannotBeGiven;
    }

    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return OwnerCannotBeGiven;
    return nullptr;
}

// The file is written over where it is. A copy of the old contents waits in the owner-only
// temporary folder, with a record naming it, until the new ones are on disk, and goes back into the
// file if they cannot all be written.
QString writeInPlace(const QString &path, const QByteArray &bytes, const char *why)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    auto fail = [fd](const QString &text) {
        ::close(fd);
        return text;
    };

    QByteArray old;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(systemReason(errno));
        if (n == 0)
            break;
        old.append(chunk, n);
    }
    Folders::createTempFolder();
    // Named after the file, within the length a name may have whatever the file's own.
    QTemporaryFile copy(Folders::tempFolder() + QLatin1Char('/') + QFileInfo(path).fileName().left(40) +
                        QStringLiteral(".XXXXXX.old"));
    if (!copy.open() || copy.write(old) != old.size() || !copy.flush() || ::fsync(copy.handle()) != 0)
        return fail(QStringLiteral("The old contents could not be kept while the file is written: ") +
                    copy.errorString());

    // Should no record be possible the write still goes ahead: the copy is there all the same.
    const QString record = UnfinishedWrites::begin(path, copy.fileName());
    const int error = WriteOver(fd, bytes, true);
    if (error == 0) {
        const int closed = ::close(fd) == 0 ? 0 : errno;
        UnfinishedWrites::end(record);
        return closed == 0 ? QString() : systemReason(closed);
    }
    const QString reason =
        systemReason(error) + QStringLiteral("\r\nThe file was written over in place, since ") + QLatin1String(why);
    if (WriteOver(fd, old, true) == 0) {
        UnfinishedWrites::end(record);
        return fail(reason + QStringLiteral("; its old contents have been put back."));
    }
    copy.setAutoRemove(false);
    UnfinishedWrites::end(record);
    return fail(reason + QStringLiteral(", and its old contents could not be put back: they are kept in ") +
                copy.fileName() + QLatin1Char('.'));
}

// The file a save writes: the one a symbolic link names (also one not made yet), so that the link
// stays a link.
QString fileBehind(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}
} // namespace

int WriteOver(int fd, const QByteArray &bytes, bool durable)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    if (::ftruncate(fd, off_t(bytes.size())) != 0)
        return errno;
    return !durable || ::fsync(fd) == 0 ? 0 : errno;
}

QString WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    const QString target = fileBehind(path);
    struct stat old = {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0 && S_ISREG(old.st_mode);
    // A new file would leave the other links with the old text.
    if (replacing && old.st_nlink > 1)
        return writeInPlace(target, bytes, HasOtherLinks);

    QSaveFile file(target);
    // Unbuffered, so that a short write (disk full, file size limit) shows here: a buffered
    // QSaveFile reports a partly flushed file as committed.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString reason = reasonOf(file, errno);
        // The folder takes no new file beside the old one; a file that is there may still be
        // written to.
        if (file.error() == QFileDevice::OpenError && replacing)
            return writeInPlace(target, bytes, FolderTakesNoFile);
        return reason;
    }
    if (replacing) {
        if (const char *why = carryOver(file.handle(), target, old)) {
            file.cancelWriting();
            return writeInPlace(target, bytes, why);
        }
    }
    errno = 0;
    const qint64 written = file.write(bytes);
    const int reason = errno;
    if (written != bytes.size()) {
        file.cancelWriting();
        return reason ? systemReason(reason) : file.errorString();
    }
    errno = 0;
    if (!file.commit()) {
        const int error = errno;
        // Every byte reached the new file, but it cannot take the old one's place: the folder takes
        // no new file, or the file's name leaves no room for the longer one the new file has on
        // its way.
        if (replacing && error == ENAMETOOLONG)
            return writeInPlace(target, bytes, NameTooLong);
        if (file.error() == QFileDevice::RenameError && replacing)
            return writeInPlace(target, bytes, FolderTakesNoFile);
        return reasonOf(file, error);
    }
    return QString();
}
