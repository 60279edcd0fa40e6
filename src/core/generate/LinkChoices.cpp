// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/generate/LinkChoices.h"

#include "core/files/FileKinds.h"
#include "core/generate/LinkPath.h"

#include <QDir>
#include <QUrl>

#include <algorithm>

QString LinkChoicesFolder(const QString &pageFolder, const QString &typed)
{
    if (pageFolder.isEmpty() || typed.startsWith(QLatin1Char('/')) || typed.contains(QLatin1Char(':')) ||
        typed.contains(QLatin1Char('?')) || typed.contains(QLatin1Char('#')))
        return {};
    const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
    const QString path = slash < 0 ? QString() : QUrl::fromPercentEncoding(typed.first(slash + 1).toUtf8());
    return QDir::cleanPath(QDir(pageFolder).filePath(path.isEmpty() ? QStringLiteral(".") : path));
}

QList<LinkChoice> LinkChoices(const QString &folder, bool imagesFirst)
{
    if (folder.isEmpty())
        return {};
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QList<LinkChoice> choices;
    for (const QFileInfo &entry : entries)
        choices.append(
            {EscapeLinkSegment(entry.fileName()) + (entry.isDir() ? QStringLiteral("/") : QString()), entry.isDir()});
    // Whole groups in order, names in order within each (the sort is stable).
    auto rank = [&](const LinkChoice &c) {
        return imagesFirst && !c.folder && IsImageFile(c.text) ? 0 : c.folder ? 1 : 2;
    };
    std::stable_sort(choices.begin(), choices.end(),
                     [&](const LinkChoice &a, const LinkChoice &b) { return rank(a) < rank(b); });
    return choices;
}
