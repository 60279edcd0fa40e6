// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeWrite.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace
{
// Qt's description, with the system's reason added where Qt leaves it out: a file on a read-only
// disk is only "not writable" to Qt.
QString reasonOf(const QFileDevice &file, int error)
{
    QString text = file.errorString();
    const QString system = error ? QString::fromLocal8Bit(std::strerror(error)) : QString();
    if (!system.isEmpty() && !text.contains(system, Qt::CaseInsensitive))
        text += (text.isEmpty() ? QString() : QStringLiteral(": ")) + system;
    return text;
}
} // namespace

QString WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full, file size limit) shows here: a buffered
    // QSaveFile reports a partly flushed file as committed.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reasonOf(file, errno);
    errno = 0;
    const qint64 written = file.write(bytes);
    const int reason = errno;
    if (written != bytes.size()) {
        file.cancelWriting();
        return reason ? QString::fromLocal8Bit(std::strerror(reason)) : file.errorString();
    }
    errno = 0;
    if (!file.commit())
        return reasonOf(file, errno);
    return QString();
}
