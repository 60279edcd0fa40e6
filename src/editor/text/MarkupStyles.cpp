// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/text/MarkupStyles.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>

namespace MarkupStyles
{
namespace
{
using Html = QsciLexerHTML;
using Css = QsciLexerCSS;
using Js = QsciLexerJavaScript;
} // namespace

// Turns the style numbers of three QScintilla lexers into a few shared roles, and roles into
// colours. A style goes through the switch for the lexer that produced it, and the role then picks
// its colour in RoleColour; styles that are not listed become Text and keep the caller's colour.
// ServerSide answers a separate question from the same HTML style numbers, and Mix and
// FromScintilla are plain colour arithmetic. Nothing here keeps state, so the functions can be
// called in any order.
MarkupRole RoleOfStyle(int style)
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
        return MarkupRole::Tag;
    case Html::Attribute:
    case Html::UnknownAttribute:
        return MarkupRole::Attribute;
    case Html::HTMLNumber:
    case Html::HTMLDoubleQuotedString:
    case Html::HTMLSingleQuotedString:
    case Html::HTMLValue:
    case Html::SGMLParameter:
    case Html::SGMLDoubleQuotedString:
    case Html::SGMLSingleQuotedString:
    // Literals of the embedded languages share the role of attribute values, whichever side of the
    // server the script runs on.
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
    // A variable inside a double-quoted PHP string counts as part of the string, so the string
    // keeps one colour throughout.
    case Html::PHPDoubleQuotedVariable:
        return MarkupRole::Value;
    case Html::Entity:
    case Html::SGMLSpecial:
    case Html::SGMLEntity:
        return MarkupRole::Entity;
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
        return MarkupRole::Comment;
    case Html::ASPStart: // the body of <%@ ... %>
        return MarkupRole::Directive;
    case Html::ASPAtStart: // every <% and %>
    case Html::PHPStart:
        return MarkupRole::Server;
    case Html::JavaScriptKeyword:
    case Html::ASPJavaScriptKeyword:
    case Html::VBScriptKeyword:
    case Html::ASPVBScriptKeyword:
    case Html::PythonKeyword:
    case Html::ASPPythonKeyword:
    case Html::PHPKeyword:
        return MarkupRole::Keyword;
    // Operators, identifiers and ordinary page text end here, as does any style number the lexer
    // may gain later.
    default:
        return MarkupRole::Text;
    }
}

// Relies on each language's styles being numbered in one unbroken run. The markers themselves
// (ASPAtStart, PHPStart) and scripts that run in the browser have numbers outside these ranges, so
// they give false.
bool ServerSide(int style)
{
    return (style >= Html::ASPJavaScriptStart && style <= Html::ASPJavaScriptRegex) ||
           (style >= Html::ASPVBScriptStart && style <= Html::ASPVBScriptUnclosedString) ||
           (style >= Html::ASPPythonStart && style <= Html::ASPPythonIdentifier) ||
           (style >= Html::PHPDefault && style <= Html::PHPOperator);
}

// Style numbers mean different things in each lexer: 8 is a value here but OtherInTag, and so a
// Tag, in RoleOfStyle. Any role returned here other than Text must also be in OverlayRoles,
// because MarkupMarks clears only the indicators of those roles and would leave marks of another
// one behind.
MarkupRole RoleOfSheetStyle(int style)
{
    switch (style) {
    case Css::Tag:
    case Css::ClassSelector:
    case Css::PseudoClass:
    case Css::UnknownPseudoClass:
    case Css::IDSelector:
    // This is the attribute part of a selector, as in [type], not a property, so it goes with the
    // selectors.
    case Css::Attribute:
    case Css::PseudoElement:
    case Css::ExtendedPseudoClass:
    case Css::ExtendedPseudoElement:
        return MarkupRole::Tag;
    case Css::CSS1Property:
    case Css::CSS2Property:
    case Css::CSS3Property:
    case Css::UnknownProperty:
    case Css::ExtendedCSSProperty:
        return MarkupRole::Attribute;
    case Css::Value:
    case Css::DoubleQuotedString:
    case Css::SingleQuotedString:
    case Css::Variable:
        return MarkupRole::Value;
    case Css::Comment:
        return MarkupRole::Comment;
    case Css::Important:
    case Css::AtRule:
    case Css::MediaRule:
        return MarkupRole::Keyword;
    // MarkupMarks draws no overlay for Text, so braces and other operators keep the look they have
    // in the page.
    default:
        return MarkupRole::Text;
    }
}

// Takes numbers from the JavaScript lexer only; script inside a page has the HTML lexer's numbers
// and goes through RoleOfStyle.
MarkupRole RoleOfScriptStyle(int style)
{
    switch (style) {
    case Js::Comment:
    case Js::CommentLine:
    case Js::CommentDoc:
    case Js::CommentLineDoc:
    // Keywords inside a documentation comment, known or not, stay in the comment's colour instead
    // of standing out as code.
    case Js::CommentDocKeyword:
    case Js::CommentDocKeywordError:
        return MarkupRole::Comment;
    case Js::Keyword:
    case Js::KeywordSet2:
    case Js::GlobalClass:
        return MarkupRole::Keyword;
    case Js::Number:
    case Js::DoubleQuotedString:
    case Js::SingleQuotedString:
    // A string still missing its closing quote is already a value, so its colour does not jump
    // when the quote is typed.
    case Js::UnclosedString:
    case Js::Regex:
    case Js::RawString:
    case Js::TripleQuotedVerbatimString:
    case Js::HashQuotedString:
        return MarkupRole::Value;
    default:
        return MarkupRole::Text;
    }
}

// A calm scheme in two shades, each readable on its own kind of paper.
QColor RoleColour(MarkupRole role, bool dark, const QColor &text)
{
    switch (role) {
    case MarkupRole::Tag:
        // These numbers are 0xRRGGBB, the reverse of the order FromScintilla reads: 0x82aaff is
        // red 130, green 170, blue 255. QColor ignores the alpha bits of such a number, so the
        // colours are opaque.
        return QColor(dark ? 0x82aaff : 0x1f4e9a);
    case MarkupRole::Attribute:
        return QColor(dark ? 0xc9a0ef : 0x7c3a99);
    case MarkupRole::Value:
        return QColor(dark ? 0xa6d189 : 0x2b6f2d);
    case MarkupRole::Entity:
        return QColor(dark ? 0xefb072 : 0xa5520c);
    case MarkupRole::Comment:
        return QColor(dark ? 0x9aa0a8 : 0x6e6e6e);
    case MarkupRole::Directive:
        return QColor(dark ? 0x6fcfcf : 0x0b6e6e);
    case MarkupRole::Server:
        return QColor(dark ? 0xff8f8f : 0xa11f1f);
    case MarkupRole::Keyword:
        return QColor(dark ? 0xe0c070 : 0x8a5a00);
    // Plain text has no colour of its own and falls through to the one passed in. There is no
    // default case, so a compiler that checks switches over enums can point out a role added
    // without a colour.
    case MarkupRole::Text:
        break;
    }
    return text;
}

// Each channel moves in a straight line, and 0.5 is added because int() cuts off the fraction:
// from 10 to 20 by 0.25 is 12.5, which gives 13. An amount of 0 gives a and 1 gives b; beyond that
// range a channel can leave 0 to 255. Alpha is not carried over.
QColor Mix(const QColor &a, const QColor &b, double amount)
{
    auto mix = [amount](int x, int y) { return int(x + (y - x) * amount + 0.5); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// Red is in the lowest byte: 0x1f4e9a gives red 0x9a, green 0x4e, blue 0x1f. The masks drop
// anything above the three colour bytes.
QColor FromScintilla(long colour)
{
    return QColor(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
}
} // namespace MarkupStyles
