// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TextBox.h"

#include "core/SettingsStore.h"
#include "core/TextFormat.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>

#include <algorithm>

namespace
{
// Builds the editor's text box on Scintilla, which holds the text as UTF-8 while callers count in
// UTF-16 units; toByte() and fromByte() convert between the two. The hypertext lexer colours the
// markup, and indicators are laid over it for style sheets, include directives and matching pairs.
// Edits, caret moves and resizes start one short timer, whose updateMarks() refreshes those
// indicators; vertical scrolling refreshes the overlays at once. Pasted text, text dropped from
// elsewhere and typing that the encoding cannot hold enter through replaceSelection().
bool carriesFiles(const QMimeData *data)
{
    return data && data->hasUrls();
}

using Role = TextBox::Role;
using Html = QsciLexerHTML;
using Css = QsciLexerCSS;

constexpr int LineNumberMargin = 0;
constexpr int FoldingMargin = 2;
constexpr int MinimumDigits = 3;             // no change of width while a page grows to 999 lines
constexpr int OverlayIndicator = 8;          // plus the role's number: the first of Scintilla's own
constexpr int MatchIndicator = 20;           // the tag and bracket pairs
constexpr int MarksDelay = 30;               // ms the caret rests before the pairs are marked
// 256 << 10 is 262,144, so the search for pairs looks at no more than twice that many bytes,
// however long the document is.
constexpr qsizetype PairReach = 256 << 10;   // bytes either side of the caret
constexpr qsizetype OverlayReach = 64 << 10; // bytes either side of the screen

// What the HTML lexer's styles stand for, scripts on either side of the server alike.
Role RoleOfStyle(int style)
{
    switch (style) {
    case Html::Tag:
    case Html::UnknownTag:
    case Html::OtherInTag:
    case Html::XMLTagEnd:
    case Html::XMLStart:
    case Html::XMLEnd:
    case Html::Script:
    case Html::SGMLDefault:
    case Html::SGMLCommand:
    case Html::SGMLBlockDefault:
        return Role::Tag;
    case Html::Attribute:
    case Html::UnknownAttribute:
        return Role::Attribute;
    case Html::HTMLNumber:
    case Html::HTMLDoubleQuotedString:
    case Html::HTMLSingleQuotedString:
    case Html::HTMLValue:
    case Html::SGMLParameter:
    case Html::SGMLDoubleQuotedString:
    case Html::SGMLSingleQuotedString:
    case Html::JavaScriptNumber:
    case Html::JavaScriptDoubleQuotedString:
    case Html::JavaScriptSingleQuotedString:
    case Html::JavaScriptUnclosedString:
    case Html::JavaScriptRegex:
    case Html::ASPJavaScriptNumber:
    case Html::ASPJavaScriptDoubleQuotedString:
    case Html::ASPJavaScriptSingleQuotedString:
    case Html::ASPJavaScriptUnclosedString:
    case Html::ASPJavaScriptRegex:
    case Html::VBScriptNumber:
    case Html::VBScriptString:
    case Html::VBScriptUnclosedString:
    case Html::ASPVBScriptNumber:
    case Html::ASPVBScriptString:
    case Html::ASPVBScriptUnclosedString:
    case Html::PythonNumber:
    case Html::PythonDoubleQuotedString:
    case Html::PythonSingleQuotedString:
    case Html::PythonTripleSingleQuotedString:
    case Html::PythonTripleDoubleQuotedString:
    case Html::ASPPythonNumber:
    case Html::ASPPythonDoubleQuotedString:
    case Html::ASPPythonSingleQuotedString:
    case Html::ASPPythonTripleSingleQuotedString:
    case Html::ASPPythonTripleDoubleQuotedString:
    case Html::PHPDoubleQuotedString:
    case Html::PHPSingleQuotedString:
    case Html::PHPNumber:
    case Html::PHPDoubleQuotedVariable:
        return Role::Value;
    case Html::Entity:
    case Html::SGMLSpecial:
    case Html::SGMLEntity:
        return Role::Entity;
    case Html::HTMLComment:
    case Html::ASPXCComment:
    case Html::SGMLComment:
    case Html::SGMLParameterComment:
    case Html::JavaScriptComment:
    case Html::JavaScriptCommentLine:
    case Html::JavaScriptCommentDoc:
    case Html::ASPJavaScriptComment:
    case Html::ASPJavaScriptCommentLine:
    case Html::ASPJavaScriptCommentDoc:
    case Html::VBScriptComment:
    case Html::ASPVBScriptComment:
    case Html::PythonComment:
    case Html::ASPPythonComment:
    case Html::PHPComment:
    case Html::PHPCommentLine:
        return Role::Comment;
    case Html::ASPStart: // the body of <%@ ... %>
        return Role::Directive;
    case Html::ASPAtStart: // every <% and %>
    case Html::PHPStart:
        return Role::Server;
    case Html::JavaScriptKeyword:
    case Html::ASPJavaScriptKeyword:
    case Html::VBScriptKeyword:
    case Html::ASPVBScriptKeyword:
    case Html::PythonKeyword:
    case Html::ASPPythonKeyword:
    case Html::PHPKeyword:
        return Role::Keyword;
    default:
        // Plain words and operators of the scripts end up here and get the palette's text colour.
        return Role::Text;
    }
}

// Code that runs on the server sits on a tinted paper, so a JSP block shows where it begins and ends.
bool ServerSide(int style)
{
    // These tests rely on the lexer numbering the styles of each server language in one run. The
    // delimiters' styles lie outside the runs and keep the ordinary paper.
    return (style >= Html::ASPJavaScriptStart && style <= Html::ASPJavaScriptRegex) ||
           (style >= Html::ASPVBScriptStart && style <= Html::ASPVBScriptUnclosedString) ||
           (style >= Html::ASPPythonStart && style <= Html::ASPPythonIdentifier) ||
           (style >= Html::PHPDefault && style <= Html::PHPOperator);
}

// The CSS lexer's styles in the roles of the markup: selectors as tags, properties as attributes.
Role RoleOfSheetStyle(int style)
{
    switch (style) {
    case Css::Tag:
    case Css::ClassSelector:
    case Css::PseudoClass:
    case Css::UnknownPseudoClass:
    case Css::IDSelector:
    case Css::Attribute:
    case Css::PseudoElement:
    case Css::ExtendedPseudoClass:
    case Css::ExtendedPseudoElement:
        return Role::Tag;
    case Css::CSS1Property:
    case Css::CSS2Property:
    case Css::CSS3Property:
    case Css::UnknownProperty:
    case Css::ExtendedCSSProperty:
        return Role::Attribute;
    case Css::Value:
    case Css::DoubleQuotedString:
    case Css::SingleQuotedString:
    case Css::Variable:
        return Role::Value;
    case Css::Comment:
        return Role::Comment;
    case Css::Important:
    case Css::AtRule:
    case Css::MediaRule:
        return Role::Keyword;
    default:
        return Role::Text;
    }
}

// The roles that have an indicator of their own. A role that RoleOfSheetStyle() or
// updateOverlays() hands out must be listed here, or its indicator would be neither styled by
// applyColours() nor cleared before a refresh.
constexpr Role OverlayRoles[] = {Role::Tag,     Role::Attribute, Role::Value,
                                 Role::Comment, Role::Keyword,   Role::Directive};

// A calm scheme in two shades, each readable on its own kind of paper.
QColor RoleColour(Role role, bool dark, const QColor &text)
{
    switch (role) {
    case Role::Tag:
        return QColor(dark ? 0x82aaff : 0x1f4e9a);
    case Role::Attribute:
        return QColor(dark ? 0xc9a0ef : 0x7c3a99);
    case Role::Value:
        return QColor(dark ? 0xa6d189 : 0x2b6f2d);
    case Role::Entity:
        return QColor(dark ? 0xefb072 : 0xa5520c);
    case Role::Comment:
        return QColor(dark ? 0x9aa0a8 : 0x6e6e6e);
    case Role::Directive:
        return QColor(dark ? 0x6fcfcf : 0x0b6e6e);
    case Role::Server:
        return QColor(dark ? 0xff8f8f : 0xa11f1f);
    case Role::Keyword:
        return QColor(dark ? 0xe0c070 : 0x8a5a00);
    case Role::Text:
        break;
    }
    return text;
}

QColor Mix(const QColor &a, const QColor &b, double amount)
{
    // An amount of 0 gives a and 1 gives b. Adding 0.5 before the cut to int rounds to the
    // nearest: 255 moved a tenth of the way to 48 is 234.3, then 234.8, then 234.
    auto mix = [amount](int x, int y) { return int(x + (y - x) * amount + 0.5); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QColor FromScintilla(long colour)
{
    // Scintilla keeps red in the lowest byte: 0x112233 means red 0x33, green 0x22 and blue 0x11.
    return QColor(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
}
} // namespace

TextBox::TextBox(QWidget *parent) : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("Text1"));
    setUtf8(true); // every document, whatever its file's encoding
    setEolMode(QsciScintilla::EolWindows);
    setEolVisibility(false);
    setWrapMode(QsciScintilla::WrapNone);
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    setFont(courier);
    SendScintilla(SCI_SETHSCROLLBAR, 1);
    // Starting from one pixel, the tracking set next widens the scroll range as longer lines are
    // shown, so the bar does not offer empty space.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    setAcceptDrops(true);
    keepSelectionsWhole();

    // The plain look is recorded before any colouring is applied, because
    // setMarkupColouring(false) restores the lexer and colours from these values.
    m_plainLexer = SendScintilla(SCI_GETLEXER);
    m_plainFore = SendScintilla(SCI_STYLEGETFORE, STYLE_DEFAULT);
    m_plainPaper = SendScintilla(SCI_STYLEGETBACK, STYLE_DEFAULT);
    m_plainCaret = SendScintilla(SCI_GETCARETFORE);
    m_marksTimer = new QTimer(this);
    // Starting a running timer begins its count again, so the marks wait until typing or caret
    // movement has paused for the whole interval.
    m_marksTimer->setSingleShot(true);
    m_marksTimer->setInterval(MarksDelay);
    connect(m_marksTimer, &QTimer::timeout, this, &TextBox::updateMarks);
    connect(this, &QsciScintilla::textChanged, this, [this] {
        // An edit can disturb the indicators while the computed spans come out the same as before,
        // so these flags force a repaint past the comparisons in updateMarks() and
        // updateOverlays().
        m_marksStale = m_overlaysStale = true;
        if (m_colouring)
            m_marksTimer->start();
    });
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this] {
        if (m_colouring)
            m_marksTimer->start();
    });
    // The overlays cover only what is near the screen, so newly shown text would stay uncoloured
    // until the timer next ran.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & SC_UPDATE_V_SCROLL)
            updateOverlays();
    });
    // More lines matter only when the number of digits changes; a zoom changes the width of the
    // same digits, so it always measures again.
    connect(this, &QsciScintilla::linesChanged, this, [this] { updateLineNumberWidth(false); });
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] { updateLineNumberWidth(true); });
}

void TextBox::applyOptions(const SettingsStore &settings)
{
    setMarkupColouring(settings.colourMarkup());
    setLineNumbers(settings.lineNumbers());
}

void TextBox::setMarkupColouring(bool on)
{
    if (on == m_colouring)
        return;
    m_colouring = on;
    if (on) {
        // The lexer is set by message rather than through a QsciLexer, which would colour the whole
        // text at once; this way only what is shown is coloured, and text above it in idle time.
        SendScintilla(SCI_SETLEXERLANGUAGE, 0UL, "hypertext");
        // This lexer object is never attached to the text box; it only supplies its keyword lists.
        // It numbers them from 1 and Scintilla from 0, hence set - 1.
        const QsciLexerHTML words;
        for (int set = 1; set <= 9; ++set)
            if (const char *list = words.keywords(set))
                SendScintilla(SCI_SETKEYWORDS, static_cast<unsigned long>(set - 1), list);
        SendScintilla(SCI_SETPROPERTY, "fold", "1");
        SendScintilla(SCI_SETPROPERTY, "fold.html", "1");
        // With compact folding off, the blank lines after a fold stay visible when it is closed.
        SendScintilla(SCI_SETPROPERTY, "fold.compact", "0");
        SendScintilla(SCI_SETPROPERTY, "asp.default.language", "1"); // JSP's Java reads best as JavaScript
        SendScintilla(SCI_SETIDLESTYLING, SC_IDLESTYLING_TOVISIBLE);
        SendScintilla(SCI_SETAUTOMATICFOLD, SC_AUTOMATICFOLD_SHOW | SC_AUTOMATICFOLD_CHANGE);
        setFolding(BoxedTreeFoldStyle, FoldingMargin);
        // Comes after setFolding(), which gives the fold markers colours of its own that
        // applyMarginColours() has to replace.
        applyColours();
        // The text has not changed, so the refresh is asked for by hand.
        m_marksStale = m_overlaysStale = true;
        m_marksTimer->start();
    } else {
        m_marksTimer->stop();
        // Folds are opened while the fold margin is still there; lines left hidden would have no
        // marker to bring them back.
        showFoldedLines();
        setFolding(NoFoldStyle, FoldingMargin);
        SendScintilla(SCI_SETLEXER, m_plainLexer);
        SendScintilla(SCI_SETIDLESTYLING, SC_IDLESTYLING_NONE);
        SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, m_plainFore);
        SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, m_plainPaper);
        // Copies the default style to all the others, so the two plain colours above have to be
        // set first. The next call then resets the style bytes the lexer left in the text.
        SendScintilla(SCI_STYLECLEARALL);
        SendScintilla(SCI_CLEARDOCUMENTSTYLE);
        SendScintilla(SCI_SETCARETFORE, m_plainCaret);
        const ByteSpan all{0, byteLength()};
        // Indicators are kept apart from styles and survive the calls above, so they are cleared
        // over the whole text.
        clearIndicator(MatchIndicator, all);
        for (Role role : OverlayRoles)
            clearIndicator(OverlayIndicator + int(role), all);
        // The remembered marks and overlays must match what is on screen, which is now none;
        // otherwise turning colouring on again could compare against spans no longer drawn.
        m_marked.clear();
        m_overlays.clear();
        m_overlaid = {};
        applyMarginColours();
    }
}

void TextBox::applyColours()
{
    const QPalette pal = palette();
    const QColor text = pal.color(QPalette::Text);
    const QColor base = pal.color(QPalette::Base);
    // Lightness runs from 0 to 255, so a paper in the lower half counts as dark and takes the
    // lighter set of role colours.
    const bool dark = base.lightness() < 128;
    const QColor serverPaper = Mix(base, QColor(0xe0a030), dark ? 0.14 : 0.10);
    // Every style keeps the text box's font; only the colours differ.
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, text);
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, base);
    // Overwrites every style with the default one, so it has to come before the colours set for
    // single styles. It resets the line number style as well, which is why applyMarginColours()
    // runs at the end.
    SendScintilla(SCI_STYLECLEARALL);
    for (int style = 0; style <= Html::PHPOperator; ++style) {
        // The lexer's style numbers run on both sides of a block that Scintilla reserves for the
        // default, the line numbers and others; those are not lexer styles and must not be given
        // role colours.
        if (style >= int(STYLE_DEFAULT) && style <= int(STYLE_LASTPREDEFINED))
            continue;
        const Role role = RoleOfStyle(style);
        SendScintilla(SCI_STYLESETFORE, style, RoleColour(role, dark, text));
        if (ServerSide(style))
            SendScintilla(SCI_STYLESETBACK, style, serverPaper);
    }
    for (Role role : OverlayRoles) {
        // This indicator style recolours the characters instead of drawing a shape, so a style
        // sheet looks as if the lexer itself had coloured it.
        SendScintilla(SCI_INDICSETSTYLE, OverlayIndicator + int(role), INDIC_TEXTFORE);
        SendScintilla(SCI_INDICSETFORE, OverlayIndicator + int(role), RoleColour(role, dark, text));
    }
    SendScintilla(SCI_INDICSETSTYLE, MatchIndicator, INDIC_STRAIGHTBOX);
    SendScintilla(SCI_INDICSETFORE, MatchIndicator, pal.color(QPalette::Highlight));
    // Opacities out of 255: a faint fill with a stronger outline. The box is also drawn under the
    // text, so the characters stay readable.
    SendScintilla(SCI_INDICSETALPHA, MatchIndicator, 60);
    SendScintilla(SCI_INDICSETOUTLINEALPHA, MatchIndicator, 160);
    SendScintilla(SCI_INDICSETUNDER, MatchIndicator, 1);
    SendScintilla(SCI_SETCARETFORE, text);
    applyMarginColours();
}

void TextBox::applyMarginColours()
{
    const QPalette pal = palette();
    const QColor text = pal.color(QPalette::Text);
    const QColor base = pal.color(QPalette::Base);
    // With black text on white paper this gives a grey of 240 for the margin, and the ink below
    // one of 115.
    const QColor paper = Mix(base, text, 0.06);
    const QColor ink = Mix(base, text, 0.55);
    SendScintilla(SCI_STYLESETFORE, STYLE_LINENUMBER, ink);
    SendScintilla(SCI_STYLESETBACK, STYLE_LINENUMBER, paper);
    SendScintilla(SCI_SETFOLDMARGINCOLOUR, 1, paper);
    SendScintilla(SCI_SETFOLDMARGINHICOLOUR, 1, paper);
    // The fold markers have consecutive numbers, so one loop reaches them all.
    for (int marker = int(SC_MARKNUM_FOLDEREND); marker <= int(SC_MARKNUM_FOLDEROPEN); ++marker) {
        SendScintilla(SCI_MARKERSETFORE, marker, base);
        SendScintilla(SCI_MARKERSETBACK, marker, ink);
    }
    // The width depends on the line number style, which may just have been reset, so it is
    // measured again even if the digits are the same.
    updateLineNumberWidth(true);
}

void TextBox::setLineNumbers(bool on)
{
    if (on == m_lineNumbers)
        return;
    // Set before applyMarginColours(), which ends in updateLineNumberWidth(); that does nothing
    // while this is false.
    m_lineNumbers = on;
    if (on) {
        SendScintilla(SCI_SETMARGINTYPEN, LineNumberMargin, SC_MARGIN_NUMBER);
        applyMarginColours();
    } else {
        SendScintilla(SCI_SETMARGINWIDTHN, LineNumberMargin, 0L);
        m_numberDigits = 0;
    }
}

int TextBox::lineNumberWidth() const
{
    return int(SendScintilla(SCI_GETMARGINWIDTHN, LineNumberMargin));
}

void TextBox::updateLineNumberWidth(bool always)
{
    if (!m_lineNumbers)
        return;
    // A text of 40 lines counts as three digits and gets the width of "9999"; one of 1,200 lines
    // has four digits and gets the width of "99999".
    const int digits = std::max(MinimumDigits, int(QString::number(lines()).size()));
    if (!always && digits == m_numberDigits)
        return;
    m_numberDigits = digits;
    // Room for one digit more: half a digit of space either side of the numbers.
    const QByteArray nines(digits + 1, '9');
    SendScintilla(SCI_SETMARGINWIDTHN, LineNumberMargin,
                  SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, nines.constData()));
}

void TextBox::showFoldedLines()
{
    // Goes from one closed fold to the next until Scintilla answers -1. Marking the headers as
    // expanded does not by itself show their lines, so SCI_SHOWLINES follows for the whole text.
    for (long line = SendScintilla(SCI_CONTRACTEDFOLDNEXT, 0L); line >= 0;
         line = SendScintilla(SCI_CONTRACTEDFOLDNEXT, line + 1))
        SendScintilla(SCI_SETFOLDEXPANDED, line, 1L);
    SendScintilla(SCI_SHOWLINES, 0L, long(lines() - 1));
}

void TextBox::revealSelection()
{
    if (!m_colouring)
        return; // nothing is folded
    // Only the lines holding the two ends of the selection are brought out of their folds; a
    // closed fold between them may stay closed.
    SendScintilla(SCI_ENSUREVISIBLE, SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONSTART)));
    SendScintilla(SCI_ENSUREVISIBLE, SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONEND)));
}

QByteArrayView TextBox::bytesIn(qsizetype from, qsizetype to) const
{
    // The view points into Scintilla's own buffer without a copy. It holds only until the text is
    // next changed, so it must not be stored.
    const char *text = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, long(from), long(to - from)));
    return text ? QByteArrayView(text, to - from) : QByteArrayView();
}

QByteArray TextBox::stylesIn(qsizetype from, qsizetype to) const
{
    // Scintilla hands out characters and styles in turn.
    QByteArray both(2 * (to - from) + 2, '\0');
    SendScintilla(SCI_GETSTYLEDTEXT, long(from), long(to), both.data());
    QByteArray styles(to - from, '\0');
    // Scintilla ends its answer with two zero bytes, for which the buffer has two to spare. For
    // "ab" it holds a, its style, b, its style, 0, 0, so the styles sit at the odd places.
    for (qsizetype i = 0; i < styles.size(); ++i)
        styles[i] = both[2 * i + 1];
    return styles;
}

// Leaves the given indicator as Scintilla's current one. updateMarks() depends on that: it fills
// its marks right after clearing, without choosing the indicator again.
void TextBox::clearIndicator(int indicator, ByteSpan span)
{
    SendScintilla(SCI_SETINDICATORCURRENT, indicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, long(span.start), long(span.end - span.start));
}

void TextBox::updateMarks()
{
    if (!m_colouring)
        return;
    updateOverlays();
    const qsizetype length = byteLength();
    const qsizetype caret = SendScintilla(SCI_GETCURRENTPOS);
    // The scan works on a window round the caret, and its results are relative to from. With the
    // caret at byte 300,000 the window starts at 37,856 and the caret is at 262,144 within it.
    const qsizetype from = std::max<qsizetype>(0, caret - PairReach);
    const QByteArrayView text = bytesIn(from, std::min(length, caret + PairReach));
    QList<ByteSpan> marks;
    if (const auto pair = MarkupScan::TagPairAt(text, caret - from, PairReach))
        marks = {{from + pair->open.start, from + pair->open.end}, {from + pair->close.start, from + pair->close.end}};
    // The bracket before the caret, else the one after it, paired among brackets of its own style.
    for (const qsizetype at : {caret - 1, caret}) {
        // At the very start caret - 1 is -1, and at the very end caret lies past the last byte;
        // both are passed over here before text is indexed.
        if (at < from || at - from >= text.size() || !MarkupScan::IsBracket(text[at - from]))
            continue;
        // Idle styling may not have come this far yet, so the partner search is told where the
        // valid styles end, counted from the window's start.
        const qsizetype styled = SendScintilla(SCI_GETENDSTYLED) - from;
        const QByteArray styles = stylesIn(from, from + text.size());
        if (const auto other = MarkupScan::BracketPartner(text, styles, styled, at - from))
            marks += {ByteSpan{at, at + 1}, ByteSpan{from + *other, from + *other + 1}};
        // The first bracket found decides, even if it has no partner; the one after the caret is
        // then not tried.
        break;
    }
    std::sort(marks.begin(), marks.end(), [](const ByteSpan &a, const ByteSpan &b) { return a.start < b.start; });
    // Moving the caret within the same tag or beside the same bracket yields the same marks, and
    // nothing is redrawn.
    if (!m_marksStale && marks == m_marked)
        return;
    clearIndicator(MatchIndicator, {0, length});
    // Each mark has a value of its own, so that two marks side by side stay two.
    for (qsizetype i = 0; i < marks.size(); ++i) {
        // Values start at 1 because 0 means that the indicator is absent.
        SendScintilla(SCI_SETINDICATORVALUE, long(i + 1));
        SendScintilla(SCI_INDICATORFILLRANGE, long(marks[i].start), long(marks[i].end - marks[i].start));
    }
    m_marked = marks;
    m_marksStale = false;
}

void TextBox::updateOverlays()
{
    if (!m_colouring)
        return;
    const long firstShown = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    // Lines on screen are counted without those hidden in folds, so they are translated into
    // document lines before any position is taken from them.
    const long firstLine = SendScintilla(SCI_DOCLINEFROMVISIBLE, firstShown);
    const long lastLine = SendScintilla(SCI_DOCLINEFROMVISIBLE, firstShown + SendScintilla(SCI_LINESONSCREEN));
    const qsizetype shownFrom = SendScintilla(SCI_POSITIONFROMLINE, firstLine);
    const qsizetype shownTo = SendScintilla(SCI_GETLINEENDPOSITION, lastLine);
    const qsizetype from = std::max<qsizetype>(0, shownFrom - OverlayReach);
    const QByteArrayView text = bytesIn(from, std::min<qsizetype>(byteLength(), shownTo + OverlayReach));
    QList<Overlay> overlays;
    // The stretch starts as the visible text and grows to take in whole directives and sheets that
    // reach beyond it. It is the part cleared before painting, so it has to cover everything
    // painted.
    ByteSpan stretch{shownFrom, shownTo};
    auto add = [&](const Overlay &overlay) {
        overlays.append(overlay);
        stretch = {std::min(stretch.start, overlay.span.start), std::max(stretch.end, overlay.span.end)};
    };
    for (const ByteSpan &d : MarkupScan::IncludeDirectives(text, shownFrom - from, shownTo - from, OverlayReach))
        add({{from + d.start, from + d.end}, Role::Directive});
    for (const ByteSpan &sheet : MarkupScan::StyleSheets(text, shownFrom - from, shownTo - from, OverlayReach)) {
        // The whole sheet is included, even its uncoloured parts, so that old colours there are
        // removed as well.
        stretch = {std::min(stretch.start, from + sheet.start), std::max(stretch.end, from + sheet.end)};
        for (const Overlay &part :
             styleSheetOverlays(text.sliced(sheet.start, sheet.end - sheet.start), from + sheet.start))
            add(part);
    }
    // With no edit since and the same stretch and spans, the indicators on screen are already
    // right.
    if (!m_overlaysStale && stretch == m_overlaid && overlays == m_overlays)
        return;
    // A piece of text may have changed its role since the last time, so all the roles are cleared,
    // not just those about to be painted.
    for (Role role : OverlayRoles)
        clearIndicator(OverlayIndicator + int(role), stretch);
    // One value is enough here, unlike for the pair marks: two neighbours of the same role look
    // the same and need not stay apart.
    SendScintilla(SCI_SETINDICATORVALUE, 1L);
    for (const Overlay &o : overlays) {
        SendScintilla(SCI_SETINDICATORCURRENT, OverlayIndicator + int(o.role));
        SendScintilla(SCI_INDICATORFILLRANGE, long(o.span.start), long(o.span.end - o.span.start));
    }
    m_overlaid = stretch;
    m_overlays = overlays;
    m_overlaysStale = false;
}

// Finds the colours of a sheet by letting a hidden second editor with the CSS lexer style it and
// reading the styles back byte by byte. The parts are remembered relative to the sheet's start, so
// typing above a sheet moves it without lexing it again; offset is added only to the copy handed
// out.
QList<TextBox::Overlay> TextBox::styleSheetOverlays(QByteArrayView sheet, qsizetype offset)
{
    // parts is taken by value, which leaves the remembered list unshifted. A part of 0 to 2 in a
    // sheet at byte 500 comes back as 500 to 502.
    auto placed = [offset](QList<Overlay> parts) {
        for (Overlay &part : parts)
            part.span = {part.span.start + offset, part.span.end + offset};
        return parts;
    };
    // A hit moves to the front, so the entry dropped when the list is full is the one unused for
    // longest.
    for (qsizetype i = 0; i < m_lexedSheets.size(); ++i) {
        if (m_lexedSheets[i].text == sheet) {
            m_lexedSheets.move(i, 0);
            return placed(m_lexedSheets.first().parts);
        }
    }
    // Made when the first sheet turns up, and owned by this text box, which destroys it along with
    // itself.
    if (!m_sheetLexing) {
        m_sheetLexing = new QsciScintilla(this);
        m_sheetLexing->hide();
        m_sheetLexing->setFocusPolicy(Qt::NoFocus);
        m_sheetLexing->setLexer(new QsciLexerCSS(m_sheetLexing));
    }
    // sheet may point into this text box's buffer; only the hidden editor is changed here, so the
    // view stays valid to the end.
    m_sheetLexing->SendScintilla(SCI_CLEARALL);
    m_sheetLexing->SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(sheet.size()), sheet.data());
    // An end of -1 styles the whole text at once, so the styles can be read straight away.
    m_sheetLexing->SendScintilla(SCI_COLOURISE, 0L, -1L);
    QList<Overlay> parts;
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        const Role role = RoleOfSheetStyle(int(m_sheetLexing->SendScintilla(SCI_GETSTYLEAT, long(i))));
        if (role == Role::Text)
            continue;
        // Neighbouring bytes of one role grow into a single part: in "h1{" the selector becomes
        // one part from 0 to 2, and the brace, being plain text, makes none.
        if (!parts.isEmpty() && parts.last().role == role && parts.last().span.end == i)
            ++parts.last().span.end;
        else
            parts.append({{i, i + 1}, role});
    }
    // The text is copied, since the view would not survive the next edit.
    m_lexedSheets.prepend({sheet.toByteArray(), parts});
    if (m_lexedSheets.size() > 4)
        m_lexedSheets.removeLast();
    return placed(parts);
}

TextBox::Look TextBox::lookAt(int position)
{
    const long byte = toByte(position);
    if (m_colouring) {
        const long styled = SendScintilla(SCI_GETENDSTYLED);
        // Text below the screen may not have been styled yet; it is styled up to and including
        // this byte, or the style read next would not be the real one.
        if (styled <= byte)
            SendScintilla(SCI_COLOURISE, styled, byte + 1);
    }
    const int style = int(SendScintilla(SCI_GETSTYLEAT, byte));
    Look look;
    look.role = m_colouring ? RoleOfStyle(style) : Role::Text;
    look.foreground = FromScintilla(SendScintilla(SCI_STYLEGETFORE, style));
    look.paper = FromScintilla(SendScintilla(SCI_STYLEGETBACK, style));
    char family[256] = {};
    SendScintilla(SCI_STYLEGETFONT, static_cast<unsigned long>(style), static_cast<void *>(family));
    look.family = QString::fromLatin1(family);
    // Scintilla gives the size in hundredths of a point, so 825 becomes 8.25.
    look.pointSize = SendScintilla(SCI_STYLEGETSIZEFRACTIONAL, style) / double(SC_FONT_SIZE_MULTIPLIER);
    look.italic = SendScintilla(SCI_STYLEGETITALIC, style) != 0;
    // An overlay is drawn over the lexer's colour, so where one is set it overrides the role and
    // foreground found so far.
    for (Role role : OverlayRoles) {
        if (SendScintilla(SCI_INDICATORVALUEAT, OverlayIndicator + int(role), byte)) {
            look.role = role;
            look.foreground = FromScintilla(SendScintilla(SCI_INDICGETFORE, OverlayIndicator + int(role)));
        }
    }
    return look;
}

QList<QPair<int, int>> TextBox::pairMarks() const
{
    QList<QPair<int, int>> marks;
    const long length = byteLength();
    // Steps through the text run by run, marked or not. Because updateMarks() gives each mark its
    // own value, two marks side by side come out as two entries of start and length.
    for (long at = 0; at < length;) {
        const long end = SendScintilla(SCI_INDICATOREND, MatchIndicator, at);
        if (SendScintilla(SCI_INDICATORVALUEAT, MatchIndicator, at))
            marks.append({fromByte(int(at)), fromByte(int(end)) - fromByte(int(at))});
        // If Scintilla reports no further run, the loop has to stop here or it would never
        // advance.
        if (end <= at)
            break;
        at = end;
    }
    return marks;
}

void TextBox::setEncoding(const Encoding &encoding)
{
    m_encoding = encoding;
}

const char *TextBox::data() const
{
    return reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
}

int TextBox::byteLength() const
{
    return int(SendScintilla(SCI_GETLENGTH));
}

int TextBox::toByte(int position) const
{
    // Positions count UTF-16 units and the result counts bytes: in "aéb" position 2, just before
    // the b, is byte 3.
    if (position <= 0)
        return 0;
    return int(Utf8Offset(data(), byteLength(), position));
}

int TextBox::fromByte(int byte) const
{
    // A byte outside the text is taken as its nearest end, so callers may pass what Scintilla
    // returned without checking it.
    return int(Utf16Length(data(), qBound(0, byte, byteLength())));
}

QByteArray TextBox::bytes() const
{
    const char *text = data();
    // A copy, unlike what data() and bytesIn() return, so it may be kept across edits or handed to
    // another thread.
    return text ? QByteArray(text, byteLength()) : QByteArray();
}

QString TextBox::allText() const
{
    return QString::fromUtf8(bytes());
}

void TextBox::setAllBytes(const QByteArray &bytes)
{
    // The bytes must already be UTF-8 and go in as they are, without the conversion of
    // replaceSelection(). Both steps can be undone until emptyUndoBuffer() is called.
    SendScintilla(SCI_CLEARALL);
    if (!bytes.isEmpty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

int TextBox::textLength() const
{
    return fromByte(byteLength());
}

int TextBox::selStart() const
{
    return fromByte(int(SendScintilla(SCI_GETSELECTIONSTART)));
}

int TextBox::selLength() const
{
    return int(selText().size());
}

QString TextBox::selText() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    const char *text = data();
    return text && end > start ? QString::fromUtf8(text + start, end - start) : QString();
}

void TextBox::replaceSelection(const QString &text)
{
    const QByteArray converted = TextForDocument(text, m_encoding).toUtf8();
    // Works through Scintilla's target, which afterwards reports where the new text ends, so the
    // caret can be put right behind it. With nothing selected this is a plain insertion.
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(converted.size()), converted.constData());
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, end, end);
}

void TextBox::setSelStart(int position)
{
    const int byte = toByte(qBound(0, position, textLength()));
    SendScintilla(SCI_SETSEL, byte, byte);
    revealSelection();
}

void TextBox::setSelLength(int length)
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    // The length is counted in UTF-16 units from the start: with "é1" and a length of 1 the
    // selection ends at byte 2. A negative length selects nothing, and one that is too long stops
    // at the end of the text.
    const int end = qBound(int(start), toByte(fromByte(int(start)) + qMax(length, 0)), byteLength());
    SendScintilla(SCI_SETSEL, start, end);
    revealSelection();
}

bool TextBox::canUndo() const
{
    return SendScintilla(SCI_CANUNDO) != 0;
}

void TextBox::undo()
{
    SendScintilla(SCI_UNDO);
}

void TextBox::emptyUndoBuffer()
{
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

int TextBox::lineFromPosition(int position) const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, toByte(position)));
}

int TextBox::caretLine() const
{
    // Goes by the start of the selection, so for one that spans several lines it is the topmost,
    // whichever end the caret is at.
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETSELECTIONSTART)));
}

void TextBox::releaseKeys(const QList<QKeySequence> &keys)
{
    for (const QKeySequence &sequence : keys) {
        if (sequence.isEmpty())
            continue;
        // Only the first chord of a sequence is compared. A QScintilla command can have two keys,
        // and each is released on its own, so the other goes on working.
        const int key = sequence[0].toCombined();
        for (QsciCommand *command : standardCommands()->commands()) {
            if (command->key() == key)
                command->setKey(0);
            if (command->alternateKey() == key)
                command->setAlternateKey(0);
        }
    }
}

void TextBox::keepSelectionsWhole()
{
    // Commands act on one stretch of text: a block (rectangular) selection or several selections
    // would be copied whole but replaced in one piece. Ctrl+drag and Alt+drag are taken as plain
    // drags (mousePressEvent), and the Alt+Shift+arrow keys select nothing.
    SendScintilla(SCI_SETMULTIPLESELECTION, 0L);
    SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, 0L);
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0L);
    for (const QsciCommand::Command block :
         {QsciCommand::LineDownRectExtend, QsciCommand::LineUpRectExtend, QsciCommand::CharLeftRectExtend,
          QsciCommand::CharRightRectExtend, QsciCommand::HomeRectExtend, QsciCommand::VCHomeRectExtend,
          QsciCommand::LineEndRectExtend, QsciCommand::PageUpRectExtend, QsciCommand::PageDownRectExtend}) {
        if (QsciCommand *command = standardCommands()->find(block)) {
            command->setKey(0);
            command->setAlternateKey(0);
        }
    }
}

void TextBox::paste()
{
    replaceSelection(QApplication::clipboard()->text());
}

void TextBox::pasteSelectionAt(const QPointF &point)
{
    QClipboard *clipboard = QApplication::clipboard();
    // Where the platform has no selection clipboard, a middle click only gives the text box the
    // focus and leaves the selection alone.
    if (!clipboard->supportsSelection())
        return;
    const long position = SendScintilla(SCI_POSITIONFROMPOINT, long(point.x()), long(point.y()));
    SendScintilla(SCI_SETSEL, position, position);
    replaceSelection(clipboard->text(QClipboard::Selection));
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    Q_EMIT keyPressed();
    // Shift+Insert (and the other paste keys) paste under the text box's rules, as Ctrl+V does.
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    // QScintilla's own typing would insert what the document's encoding cannot hold.
    const QString typed = event->text();
    // Keys that carry no text, such as the arrows, and text that the encoding can hold take
    // QScintilla's normal way below.
    if (!typed.isEmpty() && !m_encoding.holds(typed)) {
        replaceSelection(typed);
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    // While a character is still being composed there is nothing committed, and the base class
    // shows the preview.
    if (!committed.isEmpty() && !m_encoding.holds(committed)) {
        replaceSelection(committed);
        event->accept();
        return;
    }
    QsciScintilla::inputMethodEvent(event);
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QsciScintilla::focusInEvent(event);
    Q_EMIT focusGained();
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT mouseClicked();
    if (event->button() == Qt::MiddleButton) {
        // The selection clipboard enters under the text box's rules, at the click.
        setFocus(Qt::MouseFocusReason);
        pasteSelectionAt(event->position());
        event->accept();
        return;
    }
    constexpr Qt::KeyboardModifiers BlockModifiers = Qt::AltModifier | Qt::ControlModifier;
    if (event->modifiers() & BlockModifiers) {
        // A drag with Ctrl (QScintilla's block modifier here) or Alt would start a block selection
        // (keepSelectionsWhole): it is a plain drag here.
        QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers() & ~BlockModifiers,
                          event->pointingDevice());
        // The copy keeps the original's time and passes back whether it was accepted, so to Qt the
        // original event looks as if it had been handled directly.
        plain.setTimestamp(event->timestamp());
        QsciScintilla::mousePressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QsciScintilla::mousePressEvent(event);
}

void TextBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Files have to be accepted here and again on each move, because Qt delivers a drop only where
    // the drag was accepted.
    if (carriesFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (carriesFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void TextBox::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (carriesFiles(data)) {
        // Dropped files are opened as documents, never inserted as text.
        event->acceptProposedAction();
        Q_EMIT filesDropped(data->urls());
        return;
    }
    // A drag that began in this text box is left to QScintilla, which can move the text instead of
    // inserting a second copy.
    if (event->source() != viewport() && data && data->hasText()) {
        // Text from another program enters under the text box's rules, at the drop point.
        const long position =
            SendScintilla(SCI_POSITIONFROMPOINT, long(event->position().x()), long(event->position().y()));
        SendScintilla(SCI_SETSEL, position, position);
        replaceSelection(data->text());
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dropEvent(event);
}

void TextBox::changeEvent(QEvent *event)
{
    QsciScintilla::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    // The colours in use were worked out from the old palette. applyColours() does the margin as
    // well, so one call is enough.
    if (m_colouring)
        applyColours();
    else if (m_lineNumbers)
        applyMarginColours();
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QsciScintilla::resizeEvent(event);
    // A larger view may show text that has no overlays yet. Resizes come in bursts, so the timer
    // waits for the last one.
    if (m_colouring)
        m_marksTimer->start();
}
