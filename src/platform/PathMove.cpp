// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PathMove.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

QString MoveWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    // With RENAME_NOREPLACE the system itself refuses an existing target, with EEXIST.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return QString();
    // Saved at once, because later calls may change errno.
    int error = errno;
    // A file system that cannot promise it: the name is checked first, the move follows.
    if (error == EINVAL || error == ENOSYS) {
        struct stat there = {};
        // lstat does not follow links, so a link that points nowhere still counts as taken. EEXIST
        // is set by hand to give the same text as the direct refusal. If lstat fails, rename goes
        // ahead and reports its own reason.
        if (::lstat(target.constData(), &there) == 0)
            error = EEXIST;
        else if (::rename(source.constData(), target.constData()) == 0)
            return QString();
        else
            error = errno;
    }
    return QString::fromLocal8Bit(std::strerror(error));
}
