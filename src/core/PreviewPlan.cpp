// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PreviewPlan.h"

#include "core/DocumentName.h"
#include "platform/Folders.h"

// Names the preview's temporary file and builds its bytes, led by a header comment that identifies
// it. Navigates compares that header with the page's first node, so a different page or a pending
// request calls for navigation.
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
    // A character the encoding cannot hold comes back changed, so the round trip gives the text to
    // compare with.
    return encoding.decode(encoding.encode(header));
}

QByteArray PreviewFileBytes(const QString &header, const QByteArray &text, const Encoding &encoding)
{
    // The text arrives as UTF-8, so only another encoding needs converting.
    const QByteArray body = encoding.isUtf8() ? text : encoding.encode(QString::fromUtf8(text));
    return PreviewHeaderBytes(header, encoding) + body + encoding.encode(QStringLiteral("\r\n"));
}
