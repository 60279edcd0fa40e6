// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/RecoveryCopy.h"

#include "platform/Folders.h"
#include "platform/ProcessProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QList>
#include <QUrl>

#include <algorithm>

namespace
{
// The line feed at its end is part of the format: the decoder begins its search for the blank line
// on it.
const QByteArray Signature = "Tagsmith recovery copy 1\n";
// Copies of documents that earlier versions held as ISO-8859-1 name it and hold one byte per
// character. They are the file's bytes, so they come back in windows-1252 (which "ISO-8859-1" names
// for a browser too), every byte as it was; no encoding of today is called so.
constexpr QByteArrayView EightBitName = "ISO-8859-1";

// One header line. The value must hold no line feed, or the decoder would take the rest of it for
// another line.
QByteArray field(const char *name, const QByteArray &value)
{
    return QByteArray(name) + ": " + value + '\n';
}
} // namespace

QByteArray EncodeRecoveryCopy(const RecoveryCopy &copy)
{
    // The names and values written here are matched letter by letter in DecodeRecoveryCopy, so a
    // change to either must be made in both.
    QByteArray file = Signature;
    // Percent-encoded, so that no path can break the lines.
    file += field("path", copy.path.isEmpty() ? QByteArray("-") : QUrl::toPercentEncoding(copy.path, "/"));
    file += field("encoding", copy.format.encoding.name().toLatin1());
    file += field("line breaks", LineBreakName(copy.format.breaks).toLatin1());
    file += field("byte-order mark", copy.format.byteOrderMark ? "yes" : "no");
    // Counted in bytes, not characters. It lets the decoder tell a copy that was cut short from a
    // whole one.
    file += field("length", QByteArray::number(copy.text.size()));
    // The blank line ends the header. The text may hold blank lines of its own, since the decoder
    // stops at the first.
    file += '\n';
    return file + copy.text;
}

std::optional<RecoveryCopy> DecodeRecoveryCopy(const QByteArray &file)
{
    if (!file.startsWith(Signature))
        return std::nullopt;
    // Starting on the signature's own line feed finds the blank line even when no field comes
    // before it; such a file is then refused for its missing fields.
    const qsizetype end = file.indexOf("\n\n", Signature.size() - 1);
    if (end < 0)
        return std::nullopt;
    RecoveryCopy copy;
    bool sawPath = false, sawEncoding = false, sawBreaks = false, sawLength = false;
    qint64 length = -1;
    bool eightBitText = false;
    // The slice takes in the first of the two line feeds, so the last piece of the split is empty
    // and is skipped in the loop.
    const QList<QByteArray> lines = file.mid(Signature.size(), end - Signature.size() + 1).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            return std::nullopt;
        const QByteArray name = line.left(colon), value = line.mid(colon + 2);
        if (name == "path") {
            copy.path = value == "-" ? QString() : QUrl::fromPercentEncoding(value);
            sawPath = true;
        } else if (name == "encoding") {
            const auto encoding = Encoding::fromLabel(value);
            if (!encoding)
                return std::nullopt;
            copy.format.encoding = *encoding;
            // Remembered by the label as written, because the encoding object alone no longer
            // tells such a copy from one whose text is UTF-8.
            eightBitText = value == EightBitName;
            sawEncoding = true;
        } else if (name == "line breaks") {
            if (value != "LF" && value != "CR LF")
                return std::nullopt;
            copy.format.breaks = value == "LF" ? LineBreakStyle::Lf : LineBreakStyle::CrLf;
            sawBreaks = true;
        } else if (name == "byte-order mark") {
            // Not among the lines asked for below: a copy without it is still accepted.
            copy.format.byteOrderMark = value == "yes";
        } else if (name == "length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            // A length that is no number, or is negative, leaves this false, and the copy is
            // refused below.
            sawLength = ok && length >= 0;
        }
    }
    copy.text = file.mid(end + 2);
    // The length is compared before the conversion below, which changes it: the byte E9 becomes
    // the two bytes C3 A9 in UTF-8.
    if (!sawPath || !sawEncoding || !sawBreaks || !sawLength || copy.text.size() != length)
        return std::nullopt;
    if (eightBitText)
        copy.text = copy.format.encoding.decode(copy.text).toUtf8();
    return copy;
}

QString Recovery::folder()
{
    return Folders::stateFolder() + QStringLiteral("/recovery");
}

QString Recovery::instanceFolder(qint64 pid)
{
    return folder() + QLatin1Char('/') + QString::number(pid);
}

QString Recovery::fileFor(qint64 pid, int slot)
{
    return instanceFolder(pid) + QStringLiteral("/%1.copy").arg(slot);
}

QString Recovery::unreadableFolder()
{
    return folder() + QStringLiteral("/unreadable");
}

QString Recovery::previewListFor(qint64 pid)
{
    return instanceFolder(pid) + QStringLiteral("/previews");
}

void Recovery::NotePreviewFile(const QString &path)
{
    const qint64 pid = ProcessProbe::currentPid();
    // The folder has to exist before the list can be opened. When it cannot be made, the preview
    // file simply goes unnoted.
    if (!Folders::makeOwnerOnlyPath(instanceFolder(pid)))
        return;
    QFile list(previewListFor(pid));
    // Appending keeps the paths noted earlier. Each is percent-encoded, so a line feed in a path
    // cannot split its line.
    if (list.open(QIODevice::Append))
        list.write(QUrl::toPercentEncoding(path, "/") + '\n');
}

// Gathers what is left in the folders of process ids that no longer run. It deletes nothing
// itself: the folders and preview files are handed to the caller, and only the copies that cannot
// be decoded are moved.
Recovery::DeadCopies Recovery::DeadInstancesCopies()
{
    DeadCopies dead;
    const QDir recovery(folder());
    for (const QString &name : recovery.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        // A name that is no number, such as the unreadable folder's, is no instance's. This
        // instance's folder and those of living ones are passed over, as their copies are still in
        // use.
        if (!number || pid == ProcessProbe::currentPid() || ProcessProbe::isRunningInstance(pid))
            continue;
        const QString instance = recovery.filePath(name);
        // Listed even when it turns out to hold no copy, so that an empty folder can be removed as
        // well.
        dead.folders.append(instance);
        QFile previews(previewListFor(pid));
        if (previews.open(QIODevice::ReadOnly))
            for (const QByteArray &line : previews.readAll().split('\n'))
                if (!line.isEmpty() && !dead.previewFiles.contains(QUrl::fromPercentEncoding(line)))
                    dead.previewFiles.append(QUrl::fromPercentEncoding(line));
        for (const QFileInfo &file : QDir(instance).entryInfoList({QStringLiteral("*.copy")}, QDir::Files)) {
            QFile in(file.filePath());
            const auto copy = in.open(QIODevice::ReadOnly) ? DecodeRecoveryCopy(in.readAll()) : std::nullopt;
            if (copy) {
                // The slot is read back from the file's name: "3.copy" gives 3.
                dead.copies.append({file.baseName().toInt(), *copy});
            } else if (Folders::makeOwnerOnlyPath(unreadableFolder())) {
                // The process id goes in front, as two instances may both have left a "3.copy":
                // they become "4711-3.copy" and "4712-3.copy".
                QFile::rename(file.filePath(),
                              unreadableFolder() + QLatin1Char('/') + name + QLatin1Char('-') + file.fileName());
            }
        }
    }
    // Folders are listed by name, which puts "10.copy" before "2.copy", so the slots are sorted as
    // numbers. Copies of the same slot from two instances come in no settled order.
    std::sort(dead.copies.begin(), dead.copies.end(),
              [](const FoundCopy &a, const FoundCopy &b) { return a.slot < b.slot; });
    return dead;
}
