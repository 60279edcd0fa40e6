// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/generate/TableMarkup.h"

#include "core/html/TagCase.h"

#include <limits>

namespace
{
// The table's pieces, cased once; the text is the head, each row's pieces, then the tail.
struct TablePieces {
    QString head, rowOpen, rowClose, cellOpen, cellClose, tail;
    qint64 rows = 0;
    qint64 columns = 0;

    // Gives the exact length of the text, or the largest qint64 when the sum would not fit. The
    // default 5 by 3 table without contents has 49 characters a row, and 20 and 10 for head and
    // tail: 275.
    qint64 length() const
    {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        // Every factor is at most 2^31, so a row's length fits; the rows' sum is checked.
        const qint64 row = rowOpen.size() + rowClose.size() + columns * (cellOpen.size() + cellClose.size());
        const qint64 ends = head.size() + tail.size();
        // Dividing the room left by the number of rows tests the product without computing it; the
        // test for rows first avoids a division by zero.
        if (rows > 0 && row > (most - ends) / rows)
            return most;
        return ends + rows * row;
    }
};

// Both the length and the text come from these pieces, so a change made here keeps them in
// agreement.
TablePieces PiecesOf(const TableValues &v, TagCase tagCase)
{
    const auto tag = [tagCase](const char *text) { return ApplyTagCase(tagCase, QLatin1String(text)); };
    const QString crlf = QStringLiteral("\r\n");

    TablePieces p;
    // The last value's quote stays open: each attribute after it starts by closing that quote, and
    // the final "> closes the last one.
    p.head = tag("<table border=\"") + QString::number(v.border);
    if (v.padding != 1)
        p.head += tag("\" cellpadding=\"") + QString::number(v.padding);
    if (v.spacing != 2)
        p.head += tag("\" cellspacing=\"") + QString::number(v.spacing);
    if (!v.background.isEmpty())
        p.head += tag("\" background=\"") + v.background;
    for (const ColourAttribute &colour : v.colours)
        if (colour.value)
            p.head += QStringLiteral("\" ") + ApplyTagCase(tagCase, colour.prefix) + *colour.value;
    p.head += QStringLiteral("\">") + crlf;

    p.rowOpen = tag("<tr>") + crlf;
    p.rowClose = tag("</tr>") + crlf;
    // The contents are joined after the tag is cased, so they keep their own letter case.
    p.cellOpen = QLatin1Char('\t') + tag("<td>") + v.contents;
    p.cellClose = tag("</td>") + crlf;
    p.tail = tag("</table>") + crlf;
    // Negative counts become 0, which leaves just the head and tail.
    p.rows = qMax(0, v.rows);
    p.columns = qMax(0, v.columns);
    return p;
}
} // namespace

qint64 TableMarkupLength(const TableValues &values, TagCase tagCase)
{
    return PiecesOf(values, tagCase).length();
}

QString TableMarkup(const TableValues &values, TagCase tagCase)
{
    const TablePieces p = PiecesOf(values, tagCase);
    QString text;
    // Takes the full length at once, so check TableMarkupLength against MaxTableMarkupLength
    // before calling.
    text.reserve(p.length());
    text += p.head;
    for (qint64 r = 0; r < p.rows; ++r) {
        text += p.rowOpen;
        for (qint64 c = 0; c < p.columns; ++c) {
            text += p.cellOpen;
            text += p.cellClose;
        }
        text += p.rowClose;
    }
    text += p.tail;
    return text;
}
