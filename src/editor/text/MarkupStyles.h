// SPDX-License-Identifier: GPL-3.0-or-later
// What the colouring takes each stretch of markup for, and the colours it shows them in: the HTML
// and CSS lexers' styles mapped to a few roles, and a calm scheme for light and dark papers. Plain
// tables; switching the colouring on and off is MarkupColouring's, the pair marks MarkupMarks'.
#pragma once

#include <QColor>
#include <QString>

// What the colouring takes a stretch of text for.
enum class MarkupRole { Text, Tag, Attribute, Value, Entity, Comment, Directive, Server, Keyword };

// How the text at a position shows.
struct TextLook {
    MarkupRole role = MarkupRole::Text;
    QColor foreground;
    QColor paper;
    QString family;
    double pointSize = 0;
    bool italic = false;
    bool operator==(const TextLook &) const = default;
};

namespace MarkupStyles
{
// The roles drawn over the lexer's styles as indicators (a style sheet's parts, an include).
inline constexpr MarkupRole OverlayRoles[] = {MarkupRole::Tag,     MarkupRole::Attribute, MarkupRole::Value,
                                              MarkupRole::Comment, MarkupRole::Keyword,   MarkupRole::Directive};
// Scintilla's indicators: the overlays' (plus the role's number; the first of Scintilla's own for
// containers) and the tag and bracket pairs'.
inline constexpr int OverlayIndicator = 8;
inline constexpr int MatchIndicator = 20;

// What the HTML lexer's styles stand for, scripts on either side of the server alike.
MarkupRole RoleOfStyle(int style);
// Code that runs on the server sits on a tinted paper, so a JSP block shows where it begins and ends.
bool ServerSide(int style);
// The CSS lexer's styles in the roles of the markup: selectors as tags, properties as attributes.
MarkupRole RoleOfSheetStyle(int style);
// The C-family lexer's styles as JavaScript shows them: comments, keywords, literals.
MarkupRole RoleOfScriptStyle(int style);
// The colour of a role on a dark or light paper; text for plain text.
QColor RoleColour(MarkupRole role, bool dark, const QColor &text);
// The colour amount of the way from a to b.
QColor Mix(const QColor &a, const QColor &b, double amount);
// A colour as Scintilla's messages give it (0xBBGGRR).
QColor FromScintilla(long colour);
} // namespace MarkupStyles
