// The colour picker's rules apart from its window: hexadecimal pairs, the normalised hex text and
// the sixteen named colours of its "&Colors" menu.
#pragma once

#include <QList>
#include <QString>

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
