// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/preview/SourceLines.h"

namespace
{
int lineAtOffset(const QByteArray &text, qsizetype offset)
{
    return 1 + int(QByteArrayView(text).first(qBound<qsizetype>(0, offset, text.size())).count('\n'));
}

// The segment that holds the output byte at offset (the last one starting at or before it); an
// empty segment holds its own place when emptyToo, so that a directive that wrote nothing still
// has a line.
const ServerPageSegment *segmentAt(const QList<ServerPageSegment> &segments, qsizetype offset, bool emptyToo)
{
    for (const ServerPageSegment &s : segments)
        if (offset >= s.outputStart && offset < s.outputStart + (emptyToo ? qMax<qsizetype>(s.length, 1) : s.length))
            return &s;
    return nullptr;
}

qsizetype sourceOffset(const ServerPageSegment &s, qsizetype offset)
{
    return s.sourceStart + (s.verbatim ? offset - s.outputStart : 0);
}
} // namespace

SourceLine PreviewFileLine(int previewLine)
{
    return {QString(), qMax(1, previewLine - 1)};
}

SourceLine ProcessedLine(const QByteArray &output, const QList<ServerPageSegment> &segments, int outputLine,
                         const QString &topFile, const QByteArray &topText,
                         const std::function<QByteArray(const QString &)> &readFile)
{
    // Where the line starts in the output.
    qsizetype offset = 0;
    for (int line = 1; line < outputLine && offset >= 0; ++line) {
        offset = output.indexOf('\n', offset);
        if (offset >= 0)
            ++offset;
    }
    if (offset < 0)
        offset = output.size();
    const ServerPageSegment *s = segmentAt(segments, offset, true);
    if (!s)
        return PreviewFileLine(outputLine);
    const qsizetype at = sourceOffset(*s, offset);
    if (s->file == topFile)
        return PreviewFileLine(lineAtOffset(topText, at));
    return {s->file, lineAtOffset(readFile(s->file), at)};
}

SourcePlace ProcessedPlace(const QList<ServerPageSegment> &segments, qsizetype outputOffset)
{
    const ServerPageSegment *s = segmentAt(segments, outputOffset, false);
    return s ? SourcePlace{s->file, sourceOffset(*s, outputOffset)} : SourcePlace{};
}

PlacedTags TagsFromFile(const QList<StartTag> &outputTags, const QList<ServerPageSegment> &segments,
                        const QString &file)
{
    // Tags and segments are both in output order: one walk through each.
    PlacedTags placed;
    auto s = segments.cbegin();
    for (qsizetype i = 0; i < outputTags.size(); ++i) {
        const ByteSpan span = outputTags[i].span;
        while (s != segments.cend() && s->outputStart + s->length <= span.start)
            ++s;
        // Only a tag copied whole from the file is its own: one a directive wrote, or one that
        // runs on into what an include put in, is not.
        if (s == segments.cend() || !s->verbatim || s->file != file || span.start < s->outputStart ||
            span.end > s->outputStart + s->length)
            continue;
        StartTag tag = outputTags[i];
        tag.span = {sourceOffset(*s, span.start), sourceOffset(*s, span.end)};
        placed.tags.append(tag);
        placed.indices.append(i);
    }
    return placed;
}
