// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/PageIds.h"

#include "core/html/MarkupScan.h"
#include "core/text/TextFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace
{
// Collects the names a link's fragment can land on and tells whether a fragment is missing among
// them. PageIdCache::idsOf finds a file's text and has it decoded, IdsOfMarkup picks the names
// from its start tags, and the result is kept for later calls; FragmentMissing tests a fragment
// against such a result.
constexpr qint64 MaxTargetBytes = 20 << 20;

QString valueOf(const QRegularExpressionMatch &m)
{
    // Groups 2 to 4 are the double-quoted, single-quoted and bare forms of a value. The start
    // position tells a group that matched an empty value from one that did not take part.
    for (int group = 2; group <= 4; ++group)
        if (m.capturedStart(group) >= 0)
            return m.captured(group)
                .replace(QLatin1String("&amp;"), QLatin1String("&"))
                .replace(QLatin1String("&#38;"), QLatin1String("&"));
    return QString();
}
} // namespace

PageIds IdsOfMarkup(const QByteArray &text)
{
    // The blank or quote required in front keeps longer names out: "data-id" has a hyphen before
    // "id" and does not match.
    static const QRegularExpression attribute(
        QStringLiteral("[\\s\"'](id|name)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'=<>`]+))"),
        QRegularExpression::CaseInsensitiveOption);
    PageIds page;
    page.serverWritten = text.contains("<!--#") || text.contains("<%") || text.contains("<?");
    for (const StartTag &tag : MarkupScan::StartTags(text, text.size(), 0)) {
        const QString markup = QString::fromUtf8(text.sliced(tag.span.start, tag.span.end - tag.span.start));
        for (auto it = attribute.globalMatch(markup); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const bool isId = m.captured(1).compare(QLatin1String("id"), Qt::CaseInsensitive) == 0;
            if (isId || tag.name == "a")
                page.ids.insert(valueOf(m));
        }
    }
    return page;
}

bool FragmentMissing(const PageIds &page, const QString &fragment)
{
    if (fragment.isEmpty() || fragment.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0)
        return false;
    return !page.ids.contains(fragment) && !page.serverWritten;
}

const PageIds *PageIdCache::idsOf(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    if (real.isEmpty())
        return nullptr;
    auto it = m_pages.find(real);
    if (it == m_pages.end()) {
        // A file that cannot be read is stored too, without a value, so it is not tried again for
        // each link to it.
        std::optional<PageIds> ids;
        QFile file(real);
        if (m_openTexts && m_openTexts->contains(real))
            ids = IdsOfMarkup(ReadDocumentText(m_openTexts->value(real)).text);
        else if (QFileInfo(real).isFile() && info.size() <= MaxTargetBytes && file.open(QIODevice::ReadOnly))
            ids = IdsOfMarkup(ReadDocumentText(file.readAll()).text);
        it = m_pages.insert(real, ids);
    }
    // The pointer leads into m_pages, whose entries a later insert can move, so use it before the
    // next call.
    return it->has_value() ? &**it : nullptr;
}
