// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UnfinishedWrite.h"

#include "platform/Folders.h"
#include "platform/ProcessProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <unistd.h>

namespace
{
// Keeps records on disk of files being written over in place, so that a later run can find the
// writes that never ended. A record made by begin names the page, the copy of its old contents and
// the writing process; end deletes it, and left returns those that remain and can still be used.
// What encode writes decode must read, so the signature and field names have to match in both.
const QByteArray Signature = "Tagsmith in-place write 1\n";

QByteArray field(const char *name, const QByteArray &value)
{
    return QByteArray(name) + ": " + value + '\n';
}
} // namespace

QString UnfinishedWrites::folder()
{
    return Folders::stateFolder() + QStringLiteral("/in-place");
}

QByteArray UnfinishedWrites::encode(const UnfinishedWrite &write)
{
    // Percent-encoded, so that no path can break the lines.
    return Signature + field("pid", QByteArray::number(write.pid)) +
           field("page", QUrl::toPercentEncoding(write.page, "/")) +
           field("old contents", QUrl::toPercentEncoding(write.oldContents, "/"));
}

std::optional<UnfinishedWrite> UnfinishedWrites::decode(const QByteArray &file)
{
    if (!file.startsWith(Signature) || !file.endsWith('\n'))
        return std::nullopt;
    UnfinishedWrite write;
    bool sawPid = false;
    // The last line break is chopped off first; otherwise the split would end with an empty line,
    // which has no ": " and would refuse the whole record.
    for (const QByteArray &line : file.mid(Signature.size()).chopped(1).split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            return std::nullopt;
        const QByteArray name = line.left(colon), value = line.mid(colon + 2);
        if (name == "pid")
            write.pid = value.toLongLong(&sawPid);
        else if (name == "page")
            write.page = QUrl::fromPercentEncoding(value);
        else if (name == "old contents")
            write.oldContents = QUrl::fromPercentEncoding(value);
    }
    // A record cut short after a whole line is caught here: a path that was not read is empty, and
    // so not absolute.
    if (!sawPid || !QDir::isAbsolutePath(write.page) || !QDir::isAbsolutePath(write.oldContents))
        return std::nullopt;
    return write;
}

QString UnfinishedWrites::begin(const QString &page, const QString &oldContents)
{
    if (!Folders::makeOwnerOnlyPath(folder()))
        return QString();
    const qint64 pid = ProcessProbe::currentPid();
    QTemporaryFile record(folder() + QLatin1Char('/') + QString::number(pid) + QStringLiteral("-XXXXXX.record"));
    // The page is stored as an absolute path, since a later run may start in another working
    // directory.
    const QByteArray bytes = encode({QDir::cleanPath(QFileInfo(page).absoluteFilePath()), oldContents, pid, {}});
    // The record is synced before begin returns, so it is on disk before the caller writes over
    // the page.
    if (!record.open() || record.write(bytes) != bytes.size() || !record.flush() || ::fsync(record.handle()) != 0)
        return QString();
    // Until this point a failed record is deleted along with the QTemporaryFile object.
    record.setAutoRemove(false);
    return record.fileName();
}

void UnfinishedWrites::end(const QString &record)
{
    // An empty name is what begin returns when it could make no record.
    if (!record.isEmpty())
        QFile::remove(record);
}

QList<UnfinishedWrite> UnfinishedWrites::left()
{
    QList<UnfinishedWrite> found;
    const QDir records(folder());
    for (const QFileInfo &file : records.entryInfoList({QStringLiteral("*.record")}, QDir::Files, QDir::Time)) {
        QFile in(file.filePath());
        auto write = in.open(QIODevice::ReadOnly) ? decode(in.readAll()) : std::nullopt;
        in.close();
        // A write still under way in another running Tagsmith is not left behind. Writes run to their
        // end before anything asks for these, so one of this process's own was left by a dead
        // Tagsmith whose process id came round again.
        if (write && write->pid != ProcessProbe::currentPid() && ProcessProbe::isRunningInstance(write->pid))
            continue;
        // A record that cannot be read, or whose copy is gone, has nothing to put back and is
        // deleted.
        if (!write || !QFileInfo(write->oldContents).isFile()) {
            QFile::remove(file.filePath());
            continue;
        }
        // The record's own path is not stored in it; it is filled in here from the file found.
        write->record = file.filePath();
        found.append(*write);
    }
    std::reverse(found.begin(), found.end()); // oldest first
    return found;
}
