// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of what the preview shows, as the document's lines: the preview file has its header line
// before the document's text, and a server page's processing puts included files' text in (the
// segments ProcessServerPage returns say where each stretch of its output came from).
#pragma once

#include "core/html/MarkupScan.h"
#include "core/server/ServerPage.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct SourceLine {
    QString file; // empty: the document itself
    int line = 0; // 1-based
    bool operator==(const SourceLine &) const = default;
};

// The document's line of a line of a preview file as it is (no processing): the header goes.
SourceLine PreviewFileLine(int previewLine);

// The source of a line of processed output. The top document's text is the preview file (header
// included) and its segments name topFile; readFile gives the text of an included file.
SourceLine ProcessedLine(const QByteArray &output, const QList<ServerPageSegment> &segments, int outputLine,
                         const QString &topFile, const QByteArray &topText,
                         const std::function<QByteArray(const QString &)> &readFile);

// Where a byte of processed output came from: the file as the segments name it and the byte there (a
// byte written in place of a directive or code: the directive's first byte). Offset -1: no segment
// holds it.
struct SourcePlace {
    QString file;
    qsizetype offset = -1;
    bool operator==(const SourcePlace &) const = default;
};
SourcePlace ProcessedPlace(const QList<ServerPageSegment> &segments, qsizetype outputOffset);

// Of the start tags of processed output, those copied from file itself, with their spans at their
// places in file, and for each its index among outputTags. Tags an included file or a directive put
// in are never among them.
struct PlacedTags {
    QList<StartTag> tags;
    QList<qsizetype> indices;
};
PlacedTags TagsFromFile(const QList<StartTag> &outputTags, const QList<ServerPageSegment> &segments,
                        const QString &file);
