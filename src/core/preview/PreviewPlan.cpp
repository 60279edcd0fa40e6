// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/preview/PreviewPlan.h"

#include "core/files/DocumentName.h"
#include "platform/Folders.h"
#include "platform/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool PreviewPlan::Navigates(bool navigatePending, const QString &firstNode, const QString &header)
{
    return navigatePending || firstNode != header;
}

QString PreviewFilePath(const QString &caption, const QString &tag)
{
    if (CaptionHasPath(caption))
        return caption + QStringLiteral(".tmp");
    return Folders::tempFolder() + QStringLiteral("/temp") + tag + QStringLiteral(".htm.tmp");
}

namespace
{
// A document whose caption is an absolute path has a preview file beside it; an untitled one, or
// one whose caption only holds a "." ("Untitled:3.x"), has none there.
bool previewBeside(const QString &caption)
{
    return CaptionHasPath(caption) && QDir::isAbsolutePath(caption);
}

// Writes a preview file beside the document: over a preview file that is there, or as a new file,
// never over anything else. False when it could not be written in full.
bool writeBeside(const QString &path, const QByteArray &bytes, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    const QFileInfo info(path);
    const bool made = !info.exists() && !info.isSymLink();
    if (!made && !IsPreviewFile(path))
        return false;
    const int fd = made ? ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)
                        : ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fchmod(fd, mode);
    // Written over rather than emptied first, the header stays at the start of a preview file
    // that a full disk cuts short, so it is still known as the program's.
    const bool written = WriteOver(fd, bytes, false) == 0;
    ::close(fd);
    if (!written && made)
        QFile::remove(path);
    return written;
}

// A preview holds the document's text, unsaved changes included: it may be read by whoever may read
// the document, no one else (an untitled document's, by the user alone); nobody runs it.
mode_t PreviewMode(const QString &caption)
{
    struct stat st {
    };
    if (!CaptionHasPath(caption) || ::stat(QFile::encodeName(caption).constData(), &st) != 0)
        return 0600;
    return st.st_mode & 0666;
}
} // namespace

QString PreviewFileInTemp(const QString &caption, const QString &tag)
{
    return Folders::tempFolder() + QStringLiteral("/temp") + tag + QLatin1Char('-') + Folders::fileNameOf(caption) +
           QStringLiteral(".tmp");
}

bool IsPreviewFile(const QString &path)
{
    const QString header = PreviewHeader(path);
    const QByteArray utf8 = Encoding::utf8().encode(header), latin1 = Encoding::windows1252().encode(header);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(std::max(utf8.size(), latin1.size()));
    return start.startsWith(utf8) || start.startsWith(latin1);
}

QString WritePreviewFile(const QString &caption, const QString &tag, const QByteArray &text, const Encoding &encoding)
{
    const QString beside = PreviewFilePath(caption, tag);
    const mode_t mode = PreviewMode(caption);
    if (previewBeside(caption) && writeBeside(beside, PreviewFileBytes(PreviewHeader(beside), text, encoding), mode))
        return beside;
    const QString temp = CaptionHasPath(caption) ? PreviewFileInTemp(caption, tag) : beside;
    QFile file(temp);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ::fchmod(file.handle(), mode);
        file.write(PreviewFileBytes(PreviewHeader(temp), text, encoding));
    }
    return temp;
}

void DeletePreviewFiles(const QString &caption, const QString &tag)
{
    if (!CaptionHasPath(caption)) {
        QFile::remove(PreviewFilePath(caption, tag));
        return;
    }
    const QString beside = PreviewFilePath(caption, tag);
    if (previewBeside(caption) && IsPreviewFile(beside))
        QFile::remove(beside);
    QFile::remove(PreviewFileInTemp(caption, tag));
}

QString PreviewHeader(const QString &previewFilePath)
{
    return QStringLiteral("<!--Temporary File [") + previewFilePath + QStringLiteral("] created by Tagsmith-->");
}

QByteArray PreviewHeaderBytes(const QString &header, const Encoding &encoding)
{
    return encoding.encode(header + QStringLiteral("\r\n"));
}

QString PreviewHeaderAsRead(const QString &header, const Encoding &encoding)
{
    return encoding.decode(encoding.encode(header));
}

QByteArray PreviewFileBytes(const QString &header, const QByteArray &text, const Encoding &encoding)
{
    const QByteArray body = encoding.isUtf8() ? text : encoding.encode(QString::fromUtf8(text));
    const QByteArray end = encoding.encode(QStringLiteral("\r\n"));
    // Put together once: a big page is copied a single time.
    QByteArray bytes = PreviewHeaderBytes(header, encoding);
    bytes.reserve(bytes.size() + body.size() + end.size());
    return bytes.append(body).append(end);
}
