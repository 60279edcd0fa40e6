#include "platform/SafeWrite.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

QString WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full, file size limit) shows here: a buffered
    // QSaveFile reports a partly flushed file as committed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    errno = 0;
    const qint64 written = file.write(bytes);
    const int reason = errno;
    if (written != bytes.size()) {
        file.cancelWriting();
        return reason ? QString::fromLocal8Bit(std::strerror(reason)) : file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
