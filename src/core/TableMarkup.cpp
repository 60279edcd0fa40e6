// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TableMarkup.h"

#include "core/TagCase.h"

QString TableMarkup(const TableValues &v, TagCase tagCase)
{
    // Only the literal markup passes through here. The background, the colour values and the cell
    // contents are appended as given, since changing their case could change their meaning.
    const auto tag = [tagCase](const char *text) { return ApplyTagCase(tagCase, QLatin1String(text)); };
    const QString crlf = QStringLiteral("\r\n");

    // The value's quote is left open: each optional attribute begins by closing the one before it,
    // and the last quote is closed together with the tag. A new attribute must keep to this
    // pattern.
    QString head = tag("<table border=\"") + QString::number(v.border);
    // A padding of 1 and a spacing of 2 are what browsers use anyway, so they are not written.
    if (v.padding != 1)
        head += tag("\" cellpadding=\"") + QString::number(v.padding);
    if (v.spacing != 2)
        head += tag("\" cellspacing=\"") + QString::number(v.spacing);
    if (!v.background.isEmpty())
        head += tag("\" background=\"") + v.background;
    for (const ColourAttribute &colour : v.colours)
        if (colour.value)
            head += QStringLiteral("\" ") + ApplyTagCase(tagCase, colour.prefix) + *colour.value;
    head += QStringLiteral("\">") + crlf;

    // The row and cell pieces are cased once; the loops only copy them.
    const QString rowOpen = tag("<tr>") + crlf;
    const QString rowClose = tag("</tr>") + crlf;
    const QString cellOpen = QLatin1Char('\t') + tag("<td>") + v.contents;
    const QString cellClose = tag("</td>") + crlf;
    const QString tail = tag("</table>") + crlf;

    // Negative counts become 0, which keeps the size computed below from going negative.
    const qsizetype rows = qMax(0, v.rows);
    const qsizetype columns = qMax(0, v.columns);
    const qsizetype cell = cellOpen.size() + cellClose.size();
    QString text;
    text.reserve(head.size() + rows * (rowOpen.size() + rowClose.size() + columns * cell) + tail.size());
    text += head;
    for (qsizetype r = 0; r < rows; ++r) {
        text += rowOpen;
        for (qsizetype c = 0; c < columns; ++c) {
            text += cellOpen;
            text += cellClose;
        }
        text += rowClose;
    }
    text += tail;
    return text;
}
