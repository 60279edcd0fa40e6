// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeWrite.h"

#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Writes all the bytes from the start of the file and cuts it there; the system's error, or 0.
int overwrite(int fd, const QByteArray &bytes)
{
    if (::ftruncate(fd, 0) != 0)
        return errno;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// The file is written over where it is, for a file whose folder takes no new file (a page in a
// folder of another user's that the user may write to). A copy of the old contents waits in the
// owner-only cache folder until the new ones are on disk, and goes back into the file if they
// cannot all be written.
QString writeInPlace(const QString &path, const QByteArray &bytes)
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
    QTemporaryFile copy(Folders::tempFolder() + QLatin1Char('/') + QFileInfo(path).fileName() +
                        QStringLiteral(".XXXXXX.old"));
    if (!copy.open() || copy.write(old) != old.size() || !copy.flush() || ::fsync(copy.handle()) != 0)
        return fail(QStringLiteral("The old contents could not be kept while the file is written: ") +
                    copy.errorString());

    const int error = overwrite(fd, bytes);
    if (error == 0)
        return ::close(fd) == 0 ? QString() : systemReason(errno);
    const QString reason = systemReason(error);
    if (overwrite(fd, old) == 0)
        return fail(reason + QStringLiteral("\r\nThe file's folder takes no new files, so it was written over in "
                                            "place; its old contents have been put back."));
    copy.setAutoRemove(false);
    return fail(reason +
                QStringLiteral("\r\nThe file's folder takes no new files, so it was written over in place, "
                               "and its old contents could not be put back: they are kept in ") +
                copy.fileName() + QLatin1Char('.'));
}
} // namespace

QString WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full, file size limit) shows here: a buffered
    // QSaveFile reports a partly flushed file as committed.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString reason = reasonOf(file, errno);
        // The folder takes no new file beside the old one; a file that is there may still be
        // written to.
        if (file.error() == QFileDevice::OpenError && QFileInfo(path).isFile())
            return writeInPlace(path, bytes);
        return reason;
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
        // Every byte reached the new file, but it cannot take the old one's place.
        if (file.error() == QFileDevice::RenameError && QFileInfo(path).isFile())
            return writeInPlace(path, bytes);
        return reasonOf(file, errno);
    }
    return QString();
}
