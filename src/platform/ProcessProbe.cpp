// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessProbe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The executable a process runs; the kernel adds " (deleted)" when the file was replaced since.
QString executableOf(const QString &procEntry)
{
    QString target = QFileInfo(procEntry + QStringLiteral("/exe")).symLinkTarget();
    const QLatin1String deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}
} // namespace

qint64 ProcessProbe::currentPid()
{
    return qint64(::getpid());
}

bool ProcessProbe::isRunningInstance(qint64 pid)
{
    if (pid <= 0 || pid == currentPid())
        return false;
    const QString entry = QStringLiteral("/proc/%1").arg(pid);
    struct stat info {
    };
    if (::stat(entry.toLocal8Bit().constData(), &info) != 0 || info.st_uid != ::getuid())
        return false;
    // A zombie or a process in exit has no executable any more.
    const QString theirs = executableOf(entry);
    return !theirs.isEmpty() && theirs == executableOf(QStringLiteral("/proc/self"));
}
