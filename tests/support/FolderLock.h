// SPDX-License-Identifier: GPL-3.0-or-later
// A folder that takes no new file while a test runs, locked for real: made immutable for root (who
// passes over a folder's mode), read-only by its mode for anyone else. Files already in it can still
// be written.
#pragma once

#include "support/Files.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

class FolderLock
{
public:
    explicit FolderLock(const QString &folder) : m_folder(folder) {}
    ~FolderLock() { unlock(); }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // False when this system cannot lock a folder against its user.
    bool lock()
    {
        if (::geteuid() == 0)
            m_locked = setImmutable(true);
        else
            m_locked = ::chmod(QFile::encodeName(m_folder).constData(), 0555) == 0;
        // The lock must hold for real: no new file can be made in the folder.
        return m_locked && !WriteAll(m_folder + QStringLiteral("/probe"), "x");
    }
    void unlock()
    {
        if (!m_locked)
            return;
        if (::geteuid() == 0)
            setImmutable(false);
        else
            ::chmod(QFile::encodeName(m_folder).constData(), 0755);
        m_locked = false;
    }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    QString m_folder;
    bool m_locked = false;
};
