// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PreviewPlan.h"

#include "core/DocumentName.h"
#include "platform/Folders.h"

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

QByteArray PreviewFileBytes(const QString &header, const QByteArray &text, Encoding encoding)
{
    return EncodeText(header, encoding) + "\r\n" + text + "\r\n";
}
