// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/DocumentName.h"

#include "core/files/FileKinds.h"

// Makes the caption of an untitled document, and tells from a caption alone, with no look at the
// disk, whether it has a path, what its folder is and what kind of document it names.
QString UntitledCaption(int slot)
{
    return QStringLiteral("Untitled:%1").arg(slot);
}

bool CaptionHasPath(const QString &caption)
{
    return caption.contains(QLatin1Char('.'));
}

QString CaptionFolder(const QString &caption)
{
    // With a single character the start below would be -1, which Qt counts from the end, so that
    // character would be searched after all.
    if (caption.size() < 2)
        return QString();
    // The search starts at the last character but one, so "/a/b/" gives "/a/".
    const qsizetype slash = caption.lastIndexOf(QLatin1Char('/'), caption.size() - 2);
    return slash < 0 ? QString() : caption.left(slash + 1);
}

DocumentKind DocumentKindOf(const QString &caption)
{
    if (IsStyleSheetFile(caption))
        return DocumentKind::StyleSheet;
    if (IsScriptFile(caption))
        return DocumentKind::Script;
    return DocumentKind::Page;
}
