// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text/MarkupMarks.h"

#include "editor/text/TextBox.h"

#include <Qsci/qscilexercss.h>

#include <QTimer>

#include <algorithm>

using namespace MarkupStyles;

namespace
{
// Keeps two sets of Scintilla indicators in step with the text box: the pair marks around the
// caret and the overlays on the shown text. An edit marks both sets stale and restarts a short
// timer, a caret move only restarts it, and when it fires updateMarks refreshes the overlays first
// and the pairs after. Vertical scrolling goes straight to updateOverlays. Both compute what
// should be drawn and leave the indicators alone when nothing is stale and the result equals what
// was last placed. Positions are byte offsets throughout, until pairMarks turns them into
// character positions.
constexpr int MarksDelay = 30;               // ms the caret rests before the pairs are marked
constexpr qsizetype PairReach = 256 << 10;   // bytes either side of the caret
constexpr qsizetype OverlayReach = 64 << 10; // bytes either side of the screen
constexpr int LexedSheetsKept = 4;
} // namespace

MarkupMarks::MarkupMarks(TextBox *box) : QObject(box), m_box(box), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(MarksDelay);
    connect(m_timer, &QTimer::timeout, this, &MarkupMarks::updateMarks);
    // Equal spans are no proof that the indicators still sit right after an edit, since Scintilla
    // moves and stretches them with the text. The stale flags force a redraw even then.
    connect(box, &QsciScintilla::textChanged, this, [this] {
        m_marksStale = m_overlaysStale = true;
        schedule();
    });
    connect(box, &QsciScintilla::cursorPositionChanged, this, &MarkupMarks::schedule);
    connect(box, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & QsciScintillaBase::SC_UPDATE_V_SCROLL)
            updateOverlays();
    });
}

// Starting a running timer begins its wait anew: calls at 0, 20 and 40 ms lead to one update, at
// about 70 ms.
void MarkupMarks::schedule()
{
    if (m_on)
        m_timer->start();
}

void MarkupMarks::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    if (on) {
        m_marksStale = m_overlaysStale = true;
        m_timer->start();
        return;
    }
    // A wait still running must not outlive the switch-off. The whole text is cleared because
    // m_overlaid remembers only the last stretch, while overlays placed at earlier scroll
    // positions may remain elsewhere.
    m_timer->stop();
    const ByteSpan all{0, m_box->byteLength()};
    clearIndicator(MatchIndicator, all);
    for (MarkupRole role : OverlayRoles)
        clearIndicator(OverlayIndicator + int(role), all);
    m_marked.clear();
    m_overlays.clear();
    m_overlaid = {};
}

// Needs from <= to. Three bytes take a buffer of eight: three character and style pairs, then
// Scintilla's two closing zeros. The styles are at 1, 3 and 5, so the result has one entry for
// each text byte.
QByteArray MarkupMarks::stylesIn(qsizetype from, qsizetype to) const
{
    // Scintilla hands out characters and styles in turn.
    QByteArray both(2 * (to - from) + 2, '\0');
    m_box->SendScintilla(QsciScintillaBase::SCI_GETSTYLEDTEXT, long(from), long(to), both.data());
    QByteArray styles(to - from, '\0');
    for (qsizetype i = 0; i < styles.size(); ++i)
        styles[i] = both[2 * i + 1];
    return styles;
}

// Leaves the indicator selected as the current one; updateMarks relies on that for the fills that
// follow its clearing.
void MarkupMarks::clearIndicator(int indicator, ByteSpan span)
{
    m_box->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
    m_box->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, long(span.start), long(span.end - span.start));
}

void MarkupMarks::updateMarks()
{
    if (!m_on)
        return;
    updateOverlays();
    TextBox *box = m_box;
    const qsizetype length = box->byteLength();
    const qsizetype caret = box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Offsets in the window start at from, and adding from leads back to the document. With the
    // caret at 300000, from is 37856, and a tag found at offset 10 starts at 37866.
    const qsizetype from = std::max<qsizetype>(0, caret - PairReach);
    const QByteArrayView text = box->bytesIn(from, std::min(length, caret + PairReach));
    QList<ByteSpan> marks;
    if (const auto pair = MarkupScan::TagPairAt(text, caret - from, PairReach))
        marks = {{from + pair->open.start, from + pair->open.end}, {from + pair->close.start, from + pair->close.end}};
    // The bracket before the caret, else the one after it, paired among brackets of its own style.
    for (const qsizetype at : {caret - 1, caret}) {
        // At the start of the text caret - 1 is -1, and at its end the caret has no byte after it;
        // both are passed over here.
        if (at < from || at - from >= text.size() || !MarkupScan::IsBracket(text[at - from]))
            continue;
        const qsizetype styled = box->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) - from;
        const QByteArray styles = stylesIn(from, from + text.size());
        if (const auto other = MarkupScan::BracketPartner(text, styles, styled, at - from))
            marks += {ByteSpan{at, at + 1}, ByteSpan{from + *other, from + *other + 1}};
        // Only one bracket is tried: with the caret between ( and ), the first is taken, and the
        // second is not tried even if the first has no partner.
        break;
    }
    // The order makes the comparison independent of which partner the caret touches: 9 paired with
    // 4 and 4 paired with 9 both give 4, 9, so moving between them redraws nothing.
    std::sort(marks.begin(), marks.end(), [](const ByteSpan &a, const ByteSpan &b) { return a.start < b.start; });
    if (!m_marksStale && marks == m_marked)
        return;
    clearIndicator(MatchIndicator, {0, length});
    // Each mark has a value of its own, so that two marks side by side stay two.
    for (qsizetype i = 0; i < marks.size(); ++i) {
        // Values start at 1 because 0 means unmarked, which is how pairMarks reads it. Brackets at
        // 5 and 6 get 1 and 2; with one value they would read back as a single run from 5 to 7.
        box->SendScintilla(QsciScintillaBase::SCI_SETINDICATORVALUE, long(i + 1));
        box->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, long(marks[i].start),
                           long(marks[i].end - marks[i].start));
    }
    m_marked = marks;
    m_marksStale = false;
}

void MarkupMarks::updateOverlays()
{
    if (!m_on)
        return;
    TextBox *box = m_box;
    const long firstShown = box->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    // Folding hides lines, so lines on the screen are turned into document lines before positions
    // are asked for.
    const long firstLine = box->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, firstShown);
    const long lastLine = box->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                             firstShown + box->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    const qsizetype shownFrom = box->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine);
    const qsizetype shownTo = box->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, lastLine);
    const qsizetype from = std::max<qsizetype>(0, shownFrom - OverlayReach);
    const QByteArrayView text = box->bytesIn(from, std::min<qsizetype>(box->byteLength(), shownTo + OverlayReach));
    QList<Overlay> overlays;
    // Grows to hold every overlay and sheet found, so that parts reaching off the screen are
    // cleared whole before they are drawn again. With 1000 to 3000 shown and a sheet from 800 to
    // 5000, it becomes 800 to 5000.
    ByteSpan stretch{shownFrom, shownTo};
    auto add = [&](const Overlay &overlay) {
        overlays.append(overlay);
        stretch = {std::min(stretch.start, overlay.span.start), std::max(stretch.end, overlay.span.end)};
    };
    for (const ByteSpan &d : MarkupScan::IncludeDirectives(text, shownFrom - from, shownTo - from, OverlayReach))
        add({{from + d.start, from + d.end}, MarkupRole::Directive});
    for (const ByteSpan &sheet : MarkupScan::StyleSheets(text, shownFrom - from, shownTo - from, OverlayReach)) {
        stretch = {std::min(stretch.start, from + sheet.start), std::max(stretch.end, from + sheet.end)};
        for (const Overlay &part :
             styleSheetOverlays(text.sliced(sheet.start, sheet.end - sheet.start), from + sheet.start))
            add(part);
    }
    if (!m_overlaysStale && stretch == m_overlaid && overlays == m_overlays)
        return;
    for (MarkupRole role : OverlayRoles)
        clearIndicator(OverlayIndicator + int(role), stretch);
    // The indicator value is shared by all indicators, and updateMarks leaves its own last one
    // set. The overlays are told apart by indicator, so one nonzero value does for all.
    box->SendScintilla(QsciScintillaBase::SCI_SETINDICATORVALUE, 1L);
    for (const Overlay &o : overlays) {
        box->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, OverlayIndicator + int(o.role));
        box->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, long(o.span.start),
                           long(o.span.end - o.span.start));
    }
    m_overlaid = stretch;
    m_overlays = overlays;
    m_overlaysStale = false;
}

// Looks the sheet up by its full text and lexes it only when it is not among those kept. Parts are
// stored from the sheet's start, so a sheet pushed down by an edit above it is still found: a part
// at 4 to 9 with offset 100 is returned as 104 to 109.
QList<MarkupMarks::Overlay> MarkupMarks::styleSheetOverlays(QByteArrayView sheet, qsizetype offset)
{
    auto placed = [offset](QList<Overlay> parts) {
        for (Overlay &part : parts)
            part.span = {part.span.start + offset, part.span.end + offset};
        return parts;
    };
    for (qsizetype i = 0; i < m_lexedSheets.size(); ++i) {
        if (m_lexedSheets[i].text == sheet) {
            // A sheet in use goes to the front, so the one dropped when the list is full is the
            // one unused for longest.
            m_lexedSheets.move(i, 0);
            return placed(m_lexedSheets.first().parts);
        }
    }
    if (!m_sheetLexing) {
        m_sheetLexing = new QsciScintilla(m_box);
        m_sheetLexing->hide();
        m_sheetLexing->setFocusPolicy(Qt::NoFocus);
        m_sheetLexing->setLexer(new QsciLexerCSS(m_sheetLexing));
    }
    m_sheetLexing->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    m_sheetLexing->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(sheet.size()),
                                 sheet.data());
    // Scintilla styles text as it comes to be shown, and this editor stays hidden, so the whole
    // text (0 to -1) is styled now, before the styles are read.
    m_sheetLexing->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    QList<Overlay> parts;
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        const MarkupRole role =
            RoleOfSheetStyle(int(m_sheetLexing->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, long(i))));
        if (role == MarkupRole::Text)
            continue;
        // Neighbouring bytes of one role join into one part: three Value bytes from 10 on start as
        // 10 to 11 and grow to 10 to 13. A Text byte between them leaves a gap and starts a new
        // part.
        if (!parts.isEmpty() && parts.last().role == role && parts.last().span.end == i)
            ++parts.last().span.end;
        else
            parts.append({{i, i + 1}, role});
    }
    // The key is a copy, since the view points into the box's own text, which later edits change.
    m_lexedSheets.prepend({sheet.toByteArray(), parts});
    if (m_lexedSheets.size() > LexedSheetsKept)
        m_lexedSheets.removeLast();
    return placed(parts);
}

// Reads the indicators back from Scintilla rather than from m_marked, so edits made since the last
// update are taken into account. Lengths are in characters too: after a two-byte é, a tag at bytes
// 2 to 5 is given as (1, 3).
QList<QPair<int, int>> MarkupMarks::pairMarks() const
{
    QList<QPair<int, int>> marks;
    const long length = m_box->byteLength();
    for (long at = 0; at < length;) {
        const long end = m_box->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, MatchIndicator, at);
        if (m_box->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, MatchIndicator, at))
            marks.append({m_box->fromByte(int(at)), m_box->fromByte(int(end)) - m_box->fromByte(int(at))});
        // Without progress the loop would never end, so it stops here.
        if (end <= at)
            break;
        at = end;
    }
    return marks;
}
