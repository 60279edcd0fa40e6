// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/problems/ProblemMarks.h"

#include "editor/text/MarkupStyles.h"
#include "editor/text/TextBox.h"

namespace
{
// Draws problems in a Scintilla text box by sending it messages: a coloured circle in a margin and
// a squiggle under the text. The constructor sets up the look of both kinds once, show wipes the
// last set and draws the new one, and bytePosition turns a line and column counted from 1 into
// Scintilla's byte position. The marker and indicator numbers are slots shared with whatever else
// marks this text box, so they must stay distinct from those.
constexpr int SymbolMargin = 1;
constexpr int ErrorMarker = 10, WarningMarker = 11;
// Beside the pair and overlay indicators of MarkupStyles.
constexpr int ErrorIndicator = MarkupStyles::MatchIndicator + 1, WarningIndicator = ErrorIndicator + 1;
constexpr int MarginWidth = 12;
const QColor ErrorColour(0xd0, 0x20, 0x20), WarningColour(0xe0, 0x90, 0x00);

bool isError(const PageProblem &p)
{
    return p.severity == ProblemSeverity::Error;
}
} // namespace

ProblemMarks::ProblemMarks(TextBox *box) : m_box(box)
{
    for (auto [marker, colour] : {std::pair{ErrorMarker, ErrorColour}, std::pair{WarningMarker, WarningColour}}) {
        box->SendScintilla(QsciScintillaBase::SCI_MARKERDEFINE, marker, QsciScintillaBase::SC_MARK_CIRCLE);
        box->SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, marker, colour);
        box->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, marker, colour);
    }
    for (auto [indicator, colour] :
         {std::pair{ErrorIndicator, ErrorColour}, std::pair{WarningIndicator, WarningColour}}) {
        box->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, indicator, QsciScintillaBase::INDIC_SQUIGGLE);
        box->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, indicator, colour);
    }
    // The mask has one bit for each marker number, here 1024 + 2048 = 3072, so this margin draws
    // these two markers and no others.
    box->SendScintilla(QsciScintillaBase::SCI_SETMARGINMASKN, SymbolMargin, (1 << ErrorMarker) | (1 << WarningMarker));
}

int ProblemMarks::bytePosition(const TextBox *box, const PageProblem &problem)
{
    // SendScintilla is not const, but the messages sent here only ask and change nothing in the
    // box.
    auto *b = const_cast<TextBox *>(box);
    const long lines = long(b->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    const long line = qBound(0L, long(problem.line) - 1, lines - 1);
    const long start = long(b->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    if (problem.column <= 1)
        return int(start);
    const long end = long(b->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
    // Counts whole characters, not bytes: in UTF-8 text, on a line that starts at byte 100 with
    // "éa<b", column 3 is byte 103, as é takes two. The minimum below keeps a column past the
    // line's end from landing on a later line.
    const long at = long(b->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, start, long(problem.column - 1)));
    return int(at <= 0 && problem.column > 1 ? end : qMin(at, end)); // 0: beyond the text
}

void ProblemMarks::clear()
{
    // Only this class's own markers and indicators are removed; others in the text box stay.
    m_box->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, ErrorMarker);
    m_box->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, WarningMarker);
    const long length = m_box->byteLength();
    for (int indicator : {ErrorIndicator, WarningIndicator}) {
        // The clear message names no indicator and acts on the current one, so this must come
        // first.
        m_box->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        m_box->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L, length);
    }
}

void ProblemMarks::show(const QList<PageProblem> &problems)
{
    if (m_marked)
        clear();
    m_marked = false;
    // Taken once for all problems; the byte positions found below are used as indices into it.
    const QByteArray text = m_box->bytes();
    for (const PageProblem &p : problems) {
        if (!p.file.isEmpty() || p.line < 1)
            continue;
        m_marked = true;
        m_box->SendScintilla(QsciScintillaBase::SCI_MARKERADD, long(p.line - 1),
                             isError(p) ? ErrorMarker : WarningMarker);
        // No known column: the line keeps its margin mark but gets no squiggle.
        if (p.column < 1)
            continue;
        // The word or tag at the column, to the next blank, ">" or the line's end.
        const int from = bytePosition(m_box, p);
        int to = from;
        while (to < text.size() && !QByteArrayView(" \t\r\n>").contains(text[to]))
            ++to;
        // The closing bracket belongs to the tag: "<b>" is underlined whole, 3 bytes, while "<img
        // src" stops at the blank after 4.
        if (to < text.size() && text[to] == '>')
            ++to;
        // The column stands on a blank or at the line's end, so there is nothing to underline.
        if (to == from)
            continue;
        m_box->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT,
                             isError(p) ? ErrorIndicator : WarningIndicator);
        m_box->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, long(from), long(to - from));
    }
    // With no problem of the document's own the margin shrinks to nothing and the text gets its
    // room.
    m_box->setMarginWidth(SymbolMargin, m_marked ? MarginWidth : 0);
}
