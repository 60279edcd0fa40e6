// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SourceLines.h"

namespace
{
int lineAtOffset(const QByteArray &text, qsizetype offset)
{
    return 1 + int(QByteArrayView(text).first(qBound<qsizetype>(0, offset, text.size())).count('\n'));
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
    // With fewer lines than asked for, the end of the output stands in for the start of the line.
    if (offset < 0)
        offset = output.size();
    for (const ServerPageSegment &s : segments) {
        // A segment of length 0 counts as one byte long, otherwise no offset could fall in it.
        if (offset < s.outputStart || offset >= s.outputStart + qMax<qsizetype>(s.length, 1))
            continue;
        // Only verbatim text maps byte for byte; other output leads back to where its segment
        // starts in the source.
        const qsizetype at = s.sourceStart + (s.verbatim ? offset - s.outputStart : 0);
        if (s.file == topFile)
            return PreviewFileLine(lineAtOffset(topText, at));
        return {s.file, lineAtOffset(readFile(s.file), at)};
    }
    return PreviewFileLine(outputLine);
}
