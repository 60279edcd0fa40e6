// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text/MarkupColouring.h"

#include "core/state/SettingsStore.h"
#include "editor/text/LongLines.h"
#include "editor/text/MarkupMarks.h"
#include "editor/text/TextBox.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>

#include <algorithm>

using namespace MarkupStyles;

namespace
{
constexpr int LineNumberMargin = 0;
// Margin 0 holds the numbers and margin 2 the fold boxes, so either can be switched without moving
// the other.
constexpr int FoldingMargin = 2;
constexpr int MinimumDigits = 3; // no change of width while a page grows to 999 lines
} // namespace

MarkupColouring::MarkupColouring(TextBox *box)
    : QObject(box), m_box(box), m_marks(new MarkupMarks(box)), m_longLines(new LongLines(box))
{
    // Read before any colouring is applied, as stopLexing() puts these values back. Read later,
    // they could be the coloured look's own.
    m_plainLexer = box->SendScintilla(QsciScintillaBase::SCI_GETLEXER);
    m_plainFore = box->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::STYLE_DEFAULT);
    m_plainPaper = box->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_DEFAULT);
    m_plainCaret = box->SendScintilla(QsciScintillaBase::SCI_GETCARETFORE);
    // Runs on each change of the line count, so the width is measured again only when the number
    // of digits differs. A zoom changes the width of the same digits and so always measures.
    connect(box, &QsciScintilla::linesChanged, this, [this] { updateLineNumberWidth(false); });
    connect(box, &QsciScintillaBase::SCN_ZOOM, this, [this] { updateLineNumberWidth(true); });
    connect(m_longLines, &LongLines::activeChanged, this, [this] { applyLook(); });
}

// Both setters return at once when their value is unchanged, so applying the same settings again
// colours nothing anew.
void MarkupColouring::applyOptions(const SettingsStore &settings)
{
    setMarkupColouring(settings.colourMarkup());
    setLineNumbers(settings.lineNumbers());
}

void MarkupColouring::setMarkupColouring(bool on)
{
    if (on == m_colouring)
        return;
    m_colouring = on;
    applyLook();
}

// Brings the look in line with two inputs: the colouring asked for (m_colouring) and whether
// LongLines is active. It runs when either changes. m_lexing records what is really in force, so
// the costly start and stop run only on a real change: with colouring on, a line growing too long
// stops the lexer, and its going starts it again.
void MarkupColouring::applyLook()
{
    // Lines too long to lay out are styled by LongLines, with no lexer: the plain look meanwhile.
    const bool longLines = m_longLines->active();
    const bool lexing = m_colouring && !longLines;
    TextBox *box = m_box;
    if (lexing != m_lexing) {
        m_lexing = lexing;
        if (lexing)
            startLexing();
        else
            stopLexing();
    }
    // Done even when m_lexing did not change: with colouring off, a long line arriving still has
    // to switch to the container lexer, which makes Scintilla ask for styles through
    // SCN_STYLENEEDED, the signal LongLines answers. It comes after stopLexing(), which sets the
    // plain lexer.
    if (!lexing)
        box->SendScintilla(QsciScintillaBase::SCI_SETLEXER,
                           longLines ? long(QsciScintillaBase::SCLEX_CONTAINER) : m_plainLexer);
}

// The kind decides the lexer, the roles and the extras here, so m_kind must be right before this
// runs; setKind() sees to that.
void MarkupColouring::startLexing()
{
    TextBox *box = m_box;
    setLexer();
    box->SendScintilla(QsciScintillaBase::SCI_SETIDLESTYLING, QsciScintillaBase::SC_IDLESTYLING_TOVISIBLE);
    if (m_kind == DocumentKind::Page) {
        // Scintilla shows hidden lines itself when they are needed or when an edit changes the
        // fold structure, so an edit cannot leave text hidden with no fold to open it.
        box->SendScintilla(QsciScintillaBase::SCI_SETAUTOMATICFOLD,
                           QsciScintillaBase::SC_AUTOMATICFOLD_SHOW | QsciScintillaBase::SC_AUTOMATICFOLD_CHANGE);
        box->setFolding(QsciScintilla::BoxedTreeFoldStyle, FoldingMargin);
    }
    applyColours();
    m_marks->setOn(m_kind == DocumentKind::Page);
}

// Undoes startLexing() for any kind of document, without looking at m_kind.
void MarkupColouring::stopLexing()
{
    TextBox *box = m_box;
    m_marks->setOn(false);
    // Folds are opened while their marks still exist: with the fold margin gone, the user would
    // have no box to click to get hidden lines back.
    showFoldedLines();
    box->setFolding(QsciScintilla::NoFoldStyle, FoldingMargin);
    box->SendScintilla(QsciScintillaBase::SCI_SETLEXER, m_plainLexer);
    box->SendScintilla(QsciScintillaBase::SCI_SETIDLESTYLING, QsciScintillaBase::SC_IDLESTYLING_NONE);
    box->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_DEFAULT, m_plainFore);
    box->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, m_plainPaper);
    // Copies the default style, just put back, over all the others. The line-number style is
    // overwritten too, which is why the margin colours are applied again at the end.
    box->SendScintilla(QsciScintillaBase::SCI_STYLECLEARALL);
    // Clears the style bytes the lexer left in the text, and the fold levels with them.
    box->SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
    box->SendScintilla(QsciScintillaBase::SCI_SETCARETFORE, m_plainCaret);
    applyMarginColours();
}

void MarkupColouring::setKind(DocumentKind kind)
{
    if (kind == m_kind)
        return;
    const bool on = m_colouring;
    // Off and on again takes the old kind's folding and marks away before the new kind's lexer is
    // set. Changing m_kind alone would show nothing, since setMarkupColouring() ignores an
    // unchanged value.
    setMarkupColouring(false);
    m_kind = kind;
    setMarkupColouring(on);
}

void MarkupColouring::setLexer()
{
    // The lexer is set by message rather than through a QsciLexer, which would colour the whole
    // text at once; this way only what is shown is coloured, and text above it in idle time.
    TextBox *box = m_box;
    auto keywords = [box](const QsciLexer &words, int sets) {
        // QsciLexer counts its keyword sets from 1 and Scintilla from 0, so set 1 goes to list 0.
        // A null list means the lexer has no words for that set.
        for (int set = 1; set <= sets; ++set)
            if (const char *list = words.keywords(set))
                box->SendScintilla(QsciScintillaBase::SCI_SETKEYWORDS, static_cast<unsigned long>(set - 1), list);
    };
    switch (m_kind) {
    case DocumentKind::StyleSheet:
        box->SendScintilla(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0UL, "css");
        keywords(QsciLexerCSS(), 8);
        box->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "lexer.css.scss.language", "0");
        break;
    case DocumentKind::Script:
        box->SendScintilla(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0UL, "cpp");
        keywords(QsciLexerJavaScript(), 4);
        // The lexer for C++ reads JavaScript too, given its keywords; this lets it take template
        // literals in backquotes as strings.
        box->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "lexer.cpp.backquoted.strings", "1");
        break;
    case DocumentKind::Page:
        box->SendScintilla(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0UL, "hypertext");
        keywords(QsciLexerHTML(), 9);
        box->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold", "1");
        box->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold.html", "1");
        // Blank lines after a folded element stay in view instead of being folded away with it.
        box->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "fold.compact", "0");
        // JSP's Java reads best as JavaScript.
        box->SendScintilla(QsciScintillaBase::SCI_SETPROPERTY, "asp.default.language", "1");
        break;
    }
}

// Style numbers mean different things in each lexer, so the same number may have another role once
// the kind changes.
MarkupRole MarkupColouring::roleOf(int style) const
{
    switch (m_kind) {
    case DocumentKind::StyleSheet:
        return RoleOfSheetStyle(style);
    case DocumentKind::Script:
        return RoleOfScriptStyle(style);
    case DocumentKind::Page:
        break;
    }
    return RoleOfStyle(style);
}

void MarkupColouring::applyColours()
{
    TextBox *box = m_box;
    const QPalette pal = box->palette();
    const QColor text = pal.color(QPalette::Text);
    const QColor base = pal.color(QPalette::Base);
    // Lightness runs from 0 to 255, so the palette itself tells a dark theme: a base of 30 counts
    // as dark, one of 240 as light.
    const bool dark = base.lightness() < 128;
    const QColor serverPaper = Mix(base, QColor(0xe0a030), dark ? 0.14 : 0.10);
    // Every style keeps the text box's font; only the colours differ.
    box->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_DEFAULT, text);
    box->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, base);
    // Gives every style the default's font and colours, which also removes the server-side paper
    // of an earlier call. The loop below then changes only what differs, so it has to come after.
    box->SendScintilla(QsciScintillaBase::SCI_STYLECLEARALL);
    for (int style = 0; style <= QsciLexerHTML::PHPOperator; ++style) {
        // Styles 32 to 39 are Scintilla's own (the default, line numbers, matched braces and so
        // on), not the lexer's, and must not take a role's colour.
        if (style >= int(QsciScintillaBase::STYLE_DEFAULT) && style <= int(QsciScintillaBase::STYLE_LASTPREDEFINED))
            continue;
        box->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, style, RoleColour(roleOf(style), dark, text));
        if (m_kind == DocumentKind::Page && ServerSide(style))
            box->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, style, serverPaper);
    }
    for (MarkupRole role : OverlayRoles) {
        // Each overlay role has an indicator of its own that recolours the text over the lexer's
        // style; lookAt() finds the role again by the same sum.
        box->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, OverlayIndicator + int(role),
                           QsciScintillaBase::INDIC_TEXTFORE);
        box->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, OverlayIndicator + int(role),
                           RoleColour(role, dark, text));
    }
    box->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, MatchIndicator, QsciScintillaBase::INDIC_STRAIGHTBOX);
    box->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, MatchIndicator, pal.color(QPalette::Highlight));
    box->SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, MatchIndicator, 60);
    box->SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, MatchIndicator, 160);
    // Drawn beneath the text, so the box does not tint the characters.
    box->SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, MatchIndicator, 1);
    box->SendScintilla(QsciScintillaBase::SCI_SETCARETFORE, text);
    applyMarginColours();
}

void MarkupColouring::applyMarginColours()
{
    TextBox *box = m_box;
    const QPalette pal = box->palette();
    const QColor text = pal.color(QPalette::Text);
    const QColor base = pal.color(QPalette::Base);
    const QColor paper = Mix(base, text, 0.06);
    const QColor ink = Mix(base, text, 0.55);
    box->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_LINENUMBER, ink);
    box->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_LINENUMBER, paper);
    box->SendScintilla(QsciScintillaBase::SCI_SETFOLDMARGINCOLOUR, 1, paper);
    box->SendScintilla(QsciScintillaBase::SCI_SETFOLDMARGINHICOLOUR, 1, paper);
    for (int marker = int(QsciScintillaBase::SC_MARKNUM_FOLDEREND);
         marker <= int(QsciScintillaBase::SC_MARKNUM_FOLDEROPEN); ++marker) {
        box->SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, marker, base);
        box->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, marker, ink);
    }
    // Measured after the line-number style is set, and always, because the font may have changed
    // while the number of digits did not.
    updateLineNumberWidth(true);
}

void MarkupColouring::setLineNumbers(bool on)
{
    if (on == m_lineNumbers)
        return;
    // Set before applyMarginColours(), whose call to updateLineNumberWidth() gives the margin its
    // width and does nothing while this is false.
    m_lineNumbers = on;
    if (on) {
        m_box->SendScintilla(QsciScintillaBase::SCI_SETMARGINTYPEN, LineNumberMargin,
                             QsciScintillaBase::SC_MARGIN_NUMBER);
        applyMarginColours();
    } else {
        m_box->SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, LineNumberMargin, 0L);
        m_numberDigits = 0;
    }
}

int MarkupColouring::lineNumberWidth() const
{
    return int(m_box->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, LineNumberMargin));
}

void MarkupColouring::updateLineNumberWidth(bool always)
{
    if (!m_lineNumbers)
        return;
    // A text of 50 lines counts as 3 digits, one of 1200 as 4; the margin is then measured for 4
    // and 5 nines.
    const int digits = std::max(MinimumDigits, int(QString::number(m_box->lines()).size()));
    if (!always && digits == m_numberDigits)
        return;
    m_numberDigits = digits;
    // Room for one digit more: half a digit of space either side of the numbers.
    const QByteArray nines(digits + 1, '9');
    m_box->SendScintilla(
        QsciScintillaBase::SCI_SETMARGINWIDTHN, LineNumberMargin,
        m_box->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_LINENUMBER, nines.constData()));
}

void MarkupColouring::showFoldedLines()
{
    TextBox *box = m_box;
    // Goes from one contracted fold to the next until Scintilla answers -1. Starting again at line
    // + 1 passes the fold just opened.
    for (long line = box->SendScintilla(QsciScintillaBase::SCI_CONTRACTEDFOLDNEXT, 0L); line >= 0;
         line = box->SendScintilla(QsciScintillaBase::SCI_CONTRACTEDFOLDNEXT, line + 1))
        box->SendScintilla(QsciScintillaBase::SCI_SETFOLDEXPANDED, line, 1L);
    // Marking a fold as expanded does not show its lines, so all lines are made visible here.
    box->SendScintilla(QsciScintillaBase::SCI_SHOWLINES, 0L, long(box->lines() - 1));
}

TextLook MarkupColouring::lookAt(int position)
{
    TextBox *box = m_box;
    const long byte = box->toByte(position);
    if (m_lexing) {
        const long styled = box->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
        // The styled end is the first byte without a style, so a byte equal to it is still
        // uncoloured: with 100 styled, byte 100 needs colouring up to 101. Idle styling may not
        // have come this far yet.
        if (styled <= byte)
            box->SendScintilla(QsciScintillaBase::SCI_COLOURISE, styled, byte + 1);
    }
    const int style = int(box->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, byte));
    TextLook look;
    // Without the lexer, style numbers have no role: LongLines, for one, uses 0 and 1 for drawn
    // and left-out text.
    look.role = m_lexing ? roleOf(style) : MarkupRole::Text;
    look.foreground = FromScintilla(box->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style));
    look.paper = FromScintilla(box->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style));
    char family[256] = {};
    box->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, static_cast<unsigned long>(style),
                       static_cast<void *>(family));
    look.family = QString::fromLatin1(family);
    // Scintilla gives the size in hundredths of a point: 1050 becomes 10.5.
    look.pointSize = box->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, style) /
                     double(QsciScintillaBase::SC_FONT_SIZE_MULTIPLIER);
    look.italic = box->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, style) != 0;
    // An overlay is drawn over the lexer's colour, so its role and colour replace those read from
    // the style. Where two overlap, the later one in OverlayRoles is reported.
    for (MarkupRole role : OverlayRoles) {
        if (box->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, OverlayIndicator + int(role), byte)) {
            look.role = role;
            look.foreground =
                FromScintilla(box->SendScintilla(QsciScintillaBase::SCI_INDICGETFORE, OverlayIndicator + int(role)));
        }
    }
    return look;
}

QList<QPair<int, int>> MarkupColouring::pairMarks() const
{
    return m_marks->pairMarks();
}

void MarkupColouring::paletteChanged()
{
    // applyColours() ends with the margin colours, so one call is enough in either case.
    if (m_lexing)
        applyColours();
    else if (m_lineNumbers)
        applyMarginColours();
}

void MarkupColouring::resized()
{
    m_marks->schedule();
}
