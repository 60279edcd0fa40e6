// SPDX-License-Identifier: GPL-3.0-or-later
// What the text box marks that its lexer cannot tell: the element around the caret (its start and
// end tags), the contents of style sheets and the server-side include directives near the screen.
// Offsets count bytes of UTF-8 or ISO-8859-1 text, where every markup character is one ASCII byte.
// No scan goes further than its reach from where it starts, so a large page costs what a small one
// does; an element whose tags lie further apart than that is not found.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <optional>

struct ByteSpan {
    qsizetype start = 0;
    qsizetype end = 0; // one past the last byte
    bool operator==(const ByteSpan &) const = default;
};

// One piece of markup as the scans split it.
struct MarkupPiece {
    enum class Kind { StartTag, EndTag, Comment, Directive, RawText, Other };
    Kind kind = Kind::Other;
    ByteSpan span;
    QByteArrayView name; // of a tag, or of the element whose raw text (script, style) this is
    bool empty = false;  // a start tag that opens no element: <br>, <x/>
};

// A start tag: the whole tag, and its element's name in lower case.
struct StartTag {
    ByteSpan span;
    QByteArray name;
    bool operator==(const StartTag &) const = default;
};

struct TagPair {
    ByteSpan open;  // the whole start tag, "<p class=x>"
    ByteSpan close; // the whole end tag, "</p>"
    bool operator==(const TagPair &) const = default;
};

namespace MarkupScan
{
// With the caret inside a start or end tag, that element; otherwise the innermost element around
// the caret whose end tag is written (an unclosed <p> or <li> gives way to the element around it).
// Empty elements (<br>, <img ...>, <x/>) have no pair.
std::optional<TagPair> TagPairAt(QByteArrayView text, qsizetype caret, qsizetype reach);

bool IsBracket(char c); // (, ), [, ], { or }

// The bracket that pairs with the one at at: (), [] or {}, counted only among brackets of its own
// style where the styles are known (before styled), so that a bracket in a string or a comment
// does not count in code, nor one in code inside a string. Empty styles: none are known.
std::optional<qsizetype> BracketPartner(QByteArrayView text, QByteArrayView styles, qsizetype styled, qsizetype at);

// The contents of the <style> elements that overlap [from, to).
QList<ByteSpan> StyleSheets(QByteArrayView text, qsizetype from, qsizetype to, qsizetype reach);

// The "<!--#...-->" directives that overlap [from, to).
QList<ByteSpan> IncludeDirectives(QByteArrayView text, qsizetype from, qsizetype to, qsizetype reach);

// The start tags from the beginning of the text, in order, that a browser makes elements of:
// none in comments, include directives, server blocks, declarations, or the text of scripts, style
// sheets and the other elements whose contents are text to a browser running scripts (title,
// textarea, noscript...). Every tag that starts before to, then at most more further ones. This
// reads from the beginning on, so callers do it when the caret rests, not on each key.
QList<StartTag> StartTags(QByteArrayView text, qsizetype to, qsizetype more);

// The pieces of the whole text, in order, as the scans above see them: a construct that does not
// end before the end of the text ends there. Text between the pieces is not listed.
QList<MarkupPiece> Pieces(QByteArrayView text);
} // namespace MarkupScan
