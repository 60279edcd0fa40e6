// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/generate/LinkPath.h"

#include <QDir>
#include <QStringList>

namespace
{
// Characters that would end or change the address in an attribute value, or that a browser reads
// as something else than part of a file name ("\" as "/", "&" as the start of a reference).
bool NeedsEscape(char16_t c)
{
    if (c < 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case u' ':
    case u'"':
    case u'#':
    case u'%':
    case u'&':
    case u'\'':
    case u'<':
    case u'>':
    case u'?':
    case u'\\':
    case u'`':
    case u'{':
    case u'}':
    case u'|':
    case u'^':
    case u'[':
    case u']':
        return true;
    default:
        return false;
    }
}

QStringList SegmentsOf(const QString &path)
{
    return QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}
} // namespace

QString EscapeLinkSegment(const QString &segment)
{
    QString escaped;
    escaped.reserve(segment.size());
    for (QChar c : segment) {
        if (!NeedsEscape(c.unicode())) {
            escaped += c;
            continue;
        }
        // Every character escaped here is ASCII: one byte, the same in UTF-8.
        escaped += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
    }
    return escaped;
}

QString RelativeLink(const QString &filePath, const QString &baseFolder)
{
    const QStringList file = SegmentsOf(filePath);
    QStringList link;
    if (baseFolder.isEmpty()) {
        for (const QString &segment : file)
            link.append(EscapeLinkSegment(segment));
        return QLatin1Char('/') + link.join(QLatin1Char('/'));
    }
    const QStringList base = SegmentsOf(baseFolder);
    // The folders both paths share (exactly, letter case included), then up out of the rest of the
    // base folder and down to the file.
    qsizetype shared = 0;
    while (shared < base.size() && shared + 1 < file.size() && base[shared] == file[shared])
        ++shared;
    for (qsizetype i = shared; i < base.size(); ++i)
        link.append(QStringLiteral(".."));
    for (qsizetype i = shared; i < file.size(); ++i)
        link.append(EscapeLinkSegment(file[i]));
    return link.join(QLatin1Char('/'));
}
