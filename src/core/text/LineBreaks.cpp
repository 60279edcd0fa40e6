// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/LineBreaks.h"

#include <algorithm>
#include <cstring>

namespace
{
// Brings line breaks to CR LF and adds or drops the one break that ends a file. The template
// serves the QString overload, while bytes take a run-by-run pass with the same rule. FromFile and
// ToFile are counterparts: ToFile adds one CR LF, and FromFile by default takes one off before
// normalizing the rest. LinesLongerThan only measures and accepts any mix of breaks.
template <typename Out, typename In> Out normalized(const In &in, qsizetype size)
{
    Out out;
    out.reserve(size + size / 16 + 2);
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = in[i];
        if (c == '\r') {
            out.append('\r');
            out.append('\n');
            if (i + 1 < size && in[i + 1] == '\n')
                ++i; // the pair stays as it is
        } else if (c == '\n') {
            out.append('\r');
            out.append('\n');
        } else {
            out.append(c);
        }
    }
    return out;
}
} // namespace

QByteArray LineBreaks::Normalize(const QByteArray &bytes)
{
    // Runs without a line break are copied whole; files of megabytes open in one quick pass.
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16 + 2);
    while (p < end) {
        const char *stop = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
        out.append(p, stop - p);
        if (stop == end)
            break;
        out.append("\r\n", 2);
        // A CR with an LF behind it is stepped over as one break, so "\r\r\n" becomes two breaks,
        // not three.
        p = stop + ((stop[0] == '\r' && stop + 1 < end && stop[1] == '\n') ? 2 : 1);
    }
    return out;
}

QString LineBreaks::Normalize(const QString &text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return normalized<QString>(text.constData(), text.size());
}

QByteArray LineBreaks::FromFile(const QByteArray &fileBytes, const char *trailingBreak)
{
    // Only one break goes, so "a\n\n" with "\n" as the trailing break gives "a\r\n".
    if (fileBytes.endsWith(trailingBreak))
        return Normalize(fileBytes.left(fileBytes.size() - qsizetype(qstrlen(trailingBreak))));
    return Normalize(fileBytes);
}

QByteArray LineBreaks::ToFile(const QByteArray &documentBytes)
{
    return documentBytes + "\r\n";
}

QList<qsizetype> LineBreaks::LinesLongerThan(QByteArrayView text, qsizetype limit)
{
    // memchr runs through the long stretches many times faster than a byte loop would.
    QList<qsizetype> starts;
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    const char *p = begin;
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *stretchEnd = lf ? lf : end;
        while (p < stretchEnd) {
            // The search for CR ends at the next LF, so a byte is looked at twice at most.
            const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(stretchEnd - p)));
            const char *lineEnd = cr ? cr : stretchEnd;
            if (lineEnd - p > limit)
                starts.append(p - begin);
            // In a CR LF pair this lands on the LF and ends the inner loop, so no empty line is
            // counted between the two.
            p = cr ? cr + 1 : stretchEnd;
        }
        if (!lf)
            break;
        p = lf + 1;
    }
    return starts;
}
