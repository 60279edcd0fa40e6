// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text/LongLines.h"

#include "core/text/LineBreaks.h"
#include "editor/text/TextBox.h"

#include <QTimer>

#include <algorithm>

namespace
{
using Sci = QsciScintillaBase;

const char *const LongLineNote = "This line is too long to show whole: 32 KB of it are shown, around the cursor on "
                                 "the cursor's line. All of it is kept, searched and saved.";

// The start of the character at a byte: the drawn part never splits one. Read a byte at a time,
// which, unlike a pointer into the text, leaves the text where it is in memory.
long CharacterStart(TextBox *box, long position, long lineStart)
{
    while (position > lineStart && (uchar(box->SendScintilla(Sci::SCI_GETCHARAT, position)) & 0xC0) == 0x80)
        --position;
    return position;
}
} // namespace

LongLines::LongLines(TextBox *box) : QObject(box), m_box(box)
{
    connect(box, &Sci::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length) { changed(position, type, length); });
    connect(box, &Sci::SCN_STYLENEEDED, this, [this](int end) { styleNeeded(end); });
    connect(box, &Sci::SCN_UPDATEUI, this, [this] { followCaret(); });
}

long LongLines::lineLength(long line) const
{
    return m_box->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line) -
           m_box->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
}

void LongLines::changed(int position, int type, int length)
{
    if (!(type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)))
        return;
    const bool inserted = type & Sci::SC_MOD_INSERTTEXT;
    // The drawn part keeps its text: it grows by what is typed in it, so that typing there changes
    // no style and the line is laid out once a key, not twice.
    if (m_from >= 0) {
        if (inserted) {
            m_from += position < m_from ? length : 0;
            m_to += position <= m_to ? length : 0;
        } else {
            const auto kept = [position, length](long at) {
                return at <= position ? at : std::max<long>(position, at - length);
            };
            m_from = kept(m_from);
            m_to = kept(m_to);
        }
    }
    if (m_active) {
        // Lines only get shorter by losing text or gaining a line break, and only longer by text.
        const QByteArrayView text = inserted ? m_box->bytesIn(position, position + length) : QByteArrayView();
        if ((!inserted || text.contains('\n') || text.contains('\r')) && !m_recheckPending) {
            m_recheckPending = true;
            QTimer::singleShot(0, this, [this] {
                m_recheckPending = false;
                recheck();
            });
        } else if (inserted) {
            noteLine(m_box->SendScintilla(Sci::SCI_LINEFROMPOSITION, long(position)));
        }
        return;
    }
    if (!inserted)
        return;
    // Only the lines the new text is on can have grown past the limit.
    const long first = m_box->SendScintilla(Sci::SCI_LINEFROMPOSITION, long(position));
    const long last = m_box->SendScintilla(Sci::SCI_LINEFROMPOSITION, long(position + length));
    const bool longLine =
        first == last
            ? lineLength(first) > Limit
            : !LineBreaks::LinesLongerThan(m_box->bytesIn(m_box->SendScintilla(Sci::SCI_POSITIONFROMLINE, first),
                                                          m_box->SendScintilla(Sci::SCI_GETLINEENDPOSITION, last)),
                                           Limit)
                   .isEmpty();
    if (longLine)
        recheck();
}

void LongLines::recheck()
{
    const QList<qsizetype> starts = LineBreaks::LinesLongerThan(m_box->bytesIn(0, m_box->byteLength()), Limit);
    setActive(!starts.isEmpty());
    // Each long line gets its note; the notes of lines no longer long go.
    m_box->SendScintilla(Sci::SCI_ANNOTATIONCLEARALL);
    for (qsizetype start : starts)
        noteLine(m_box->SendScintilla(Sci::SCI_LINEFROMPOSITION, long(start)));
}

void LongLines::setActive(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    TextBox *box = m_box;
    // The colouring sets the lexer: none while this is on, so the text is styled here.
    Q_EMIT activeChanged(on);
    box->SendScintilla(Sci::SCI_STYLESETVISIBLE, LeftOutStyle, long(!on));
    m_from = m_to = -1;
    if (on) {
        placeDrawnPart();
        box->SendScintilla(Sci::SCI_ANNOTATIONSETVISIBLE, Sci::ANNOTATION_BOXED);
    }
    box->SendScintilla(Sci::SCI_STARTSTYLING, 0UL, 0L);
    box->viewport()->update();
}

QPair<long, long> LongLines::drawnPart(long line) const
{
    const long start = m_box->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long end = m_box->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    if (!m_active || end - start <= Limit)
        return {start, end};
    if (m_from >= start && m_to <= end && m_from < m_to)
        return {m_from, m_to};
    return {start, CharacterStart(m_box, start + Shown, start)};
}

void LongLines::placeDrawnPart()
{
    const long caret = m_box->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = m_box->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
    const long start = m_box->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long end = m_box->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    if (end - start <= Limit) {
        m_from = m_to = -1;
        return;
    }
    m_from = CharacterStart(m_box, std::clamp<long>(caret - Shown / 2, start, end - Shown), start);
    m_to = CharacterStart(m_box, std::min<long>(end, m_from + Shown), start);
}

void LongLines::styleNeeded(long end)
{
    if (!m_active)
        return;
    // Resetting every style to the default (a new font does) shows the left-out text again.
    if (m_box->SendScintilla(Sci::SCI_STYLEGETVISIBLE, LeftOutStyle))
        m_box->SendScintilla(Sci::SCI_STYLESETVISIBLE, LeftOutStyle, 0L);
    const long first = m_box->SendScintilla(Sci::SCI_LINEFROMPOSITION, m_box->SendScintilla(Sci::SCI_GETENDSTYLED));
    styleLines(first, m_box->SendScintilla(Sci::SCI_LINEFROMPOSITION, end));
}

void LongLines::styleLines(long first, long last)
{
    TextBox *box = m_box;
    const long lines = box->SendScintilla(Sci::SCI_GETLINECOUNT);
    last = std::min(last, lines - 1);
    if (first > last)
        return;
    const long from = box->SendScintilla(Sci::SCI_POSITIONFROMLINE, first);
    box->SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(from), 0L);
    long at = from;
    auto style = [box, &at](long to, int style) {
        if (to > at)
            box->SendScintilla(Sci::SCI_SETSTYLING, static_cast<unsigned long>(to - at), long(style));
        at = std::max(at, to);
    };
    for (long line = first; line <= last; ++line) {
        const long lineEnd = box->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
        const QPair<long, long> drawn = drawnPart(line);
        style(drawn.first, LeftOutStyle);
        style(drawn.second, DrawnStyle);
        style(lineEnd, LeftOutStyle);
        // The line break, drawn.
        style(line + 1 < lines ? box->SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1) : box->byteLength(),
              DrawnStyle);
    }
}

void LongLines::followCaret()
{
    if (!m_active || m_movePending)
        return;
    const long caret = m_box->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = m_box->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
    if (lineLength(line) <= Limit)
        return;
    const long lineStart = m_box->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
    const long lineEnd = m_box->SendScintilla(Sci::SCI_GETLINEENDPOSITION, line);
    // Near the edge of the drawn part (but not at the line's own ends), or once typing has made it
    // twice its size, the part moves to centre on the cursor: once the key or the move that took
    // it there is drawn.
    const long margin = Shown / 8;
    const bool onThisLine = m_from >= lineStart && m_to <= lineEnd;
    const bool nearStart = caret < m_from + margin && m_from > lineStart;
    const bool nearEnd = caret > m_to - margin && m_to < lineEnd;
    if (onThisLine && !nearStart && !nearEnd && m_to - m_from <= 2 * Shown)
        return;
    m_movePending = true;
    QTimer::singleShot(0, this, [this] {
        m_movePending = false;
        moveDrawnPart();
    });
}

void LongLines::moveDrawnPart()
{
    if (!m_active)
        return;
    TextBox *box = m_box;
    const long caret = box->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long line = box->SendScintilla(Sci::SCI_LINEFROMPOSITION, caret);
    if (lineLength(line) <= Limit)
        return;
    const long oldLine = m_from >= 0 ? box->SendScintilla(Sci::SCI_LINEFROMPOSITION, m_from) : -1;
    placeDrawnPart();
    // Restyling a line leaves the styles after it as they were: the styled end goes back after.
    const long styledEnd = box->SendScintilla(Sci::SCI_GETENDSTYLED);
    if (oldLine >= 0 && oldLine != line)
        styleLines(oldLine, oldLine);
    styleLines(line, line);
    box->SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(std::max(styledEnd, 0L)), 0L);
    box->SendScintilla(Sci::SCI_SCROLLCARET);
}

void LongLines::noteLine(long line)
{
    const bool longLine = lineLength(line) > Limit;
    const bool noted = m_box->SendScintilla(Sci::SCI_ANNOTATIONGETLINES, line) > 0;
    if (longLine == noted)
        return;
    if (longLine) {
        m_box->SendScintilla(Sci::SCI_ANNOTATIONSETTEXT, static_cast<unsigned long>(line), LongLineNote);
        m_box->SendScintilla(Sci::SCI_ANNOTATIONSETSTYLE, static_cast<unsigned long>(line), long(DrawnStyle));
    } else {
        m_box->SendScintilla(Sci::SCI_ANNOTATIONSETTEXT, static_cast<unsigned long>(line),
                             static_cast<const char *>(nullptr));
    }
}
