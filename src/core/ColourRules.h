// SPDX-License-Identifier: GPL-3.0-or-later
// The colour rules apart from any window: the picker's hexadecimal pairs, normalised hex text and
// sixteen named colours, and the colour choice lists of the Table and New Page dialogs.
#pragma once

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
