// SPDX-License-Identifier: GPL-3.0-or-later
// The colour rules apart from any window: the picker's hexadecimal pairs, normalised hex text and
// sixteen named colours, and the colour choice lists of the Table and New Page dialogs.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A hex digit as the picker's box accepts it typed: 0-9, A-F, a-f.
bool IsHexDigit(QChar c);
// Two hexadecimal digits in either letter case as a number 0 to 255, or -1 when they are not.
int HexPairValue(const QString &pair);
// Red, green and blue as six upper-case hexadecimal digits ("FF8000").
QString HexColour(int red, int green, int blue);

struct NamedColour {
    const char *control; // the menu item's name, mnuAqua
    QString caption;     // "A&qua"
    QString hex;         // "00FFFF"
};
// The "&Colors" menu in its order.
const QList<NamedColour> &NamedColours();

// The sixteen colour names in the lists' base order.
const QStringList &BaseColourNames();
// The items of a list with this first item: "(Default)" gives all sixteen names; "White (Default)"
// gives the other fifteen. "Custom" always comes last.
QStringList ColourListItems(const QString &firstItem);
// What a list in this state adds: nothing while its first item is selected, else its text in
// lower case whatever the tag case.
std::optional<QString> ColourContribution(int currentIndex, const QString &firstItem, const QString &text);
// The tip that stands beside the lists.
QString ColourTip();

// How far before the caret the colour's context is looked for, in bytes of the text: pages can be
// megabytes long, and the context is the tag or style element around the caret.
constexpr qsizetype ColourContextReach = 64 * 1024;
// Whether CSS reads what is typed after `before` (the text up to the caret, in an encoding where
// ASCII is itself; only its last ColourContextReach bytes are read): inside the value of a style
// attribute, or inside a <style> element. Scanned forward as markup from the start of the reach,
// so comments, quoted values and <script> elements are stepped over.
bool CaretInCss(QByteArrayView before);
// The colour's digits as they go at the caret: in an HTML attribute the digits alone; where CSS
// reads them (CaretInCss, or anywhere in a style sheet document) with "#" before them, unless the
// text before the caret already ends in "#".
QString ColourAtCaret(const QString &digits, QByteArrayView before, bool styleSheet);
