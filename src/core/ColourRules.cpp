// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ColourRules.h"

// Turns colour input into normalised hex text and supplies the fixed tables and list rules behind
// the colour choices. HexPairValue relies on IsHexDigit to refuse bad input before converting.
// ColourListItems builds a list around its first item, and ColourContribution needs that same
// first item again to tell an untouched list from a chosen colour.
bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

int HexPairValue(const QString &pair)
{
    // Both characters are tested first because toInt alone also accepts a sign or a space: "+F"
    // would give 15, here it gives -1.
    if (pair.size() != 2 || !IsHexDigit(pair[0]) || !IsHexDigit(pair[1]))
        return -1;
    return pair.toInt(nullptr, 16);
}

QString HexColour(int red, int green, int blue)
{
    // The width 2 pads 5 to "05" but never cuts: a component above 255 would take three digits, so
    // callers keep each one within 0 to 255.
    return QStringLiteral("%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

const QList<NamedColour> &NamedColours()
{
    static const QList<NamedColour> colours = {
        {"mnuAqua", QStringLiteral("A&qua"), QStringLiteral("00FFFF")},
        {"mnuBlack", QStringLiteral("Blac&k"), QStringLiteral("000000")},
        {"mnuBlue", QStringLiteral("&Blue"), QStringLiteral("0000FF")},
        {"mnuGray", QStringLiteral("&Gray"), QStringLiteral("808080")},
        {"mnuGreen", QStringLiteral("Gr&een"), QStringLiteral("008000")},
        {"mnuLime", QStringLiteral("&Lime"), QStringLiteral("00FF00")},
        {"mnuMagenta", QStringLiteral("M&agenta"), QStringLiteral("FF00FF")},
        {"mnuMaroon", QStringLiteral("&Maroon"), QStringLiteral("800000")},
        {"mnuNavy", QStringLiteral("&Navy"), QStringLiteral("000080")},
        {"mnuOlive", QStringLiteral("&Olive"), QStringLiteral("808000")},
        {"mnuPurple", QStringLiteral("&Purple"), QStringLiteral("800080")},
        {"mnuRed", QStringLiteral("&Red"), QStringLiteral("FF0000")},
        {"mnuSilver", QStringLiteral("&Silver"), QStringLiteral("C0C0C0")},
        {"mnuTeal", QStringLiteral("&Teal"), QStringLiteral("008080")},
        {"mnuWhite", QStringLiteral("&White"), QStringLiteral("FFFFFF")},
        {"mnuYellow", QStringLiteral("&Yellow"), QStringLiteral("FFFF00")},
    };
    return colours;
}

namespace
{
const QString Custom = QStringLiteral("Custom");
const QString DefaultSuffix = QStringLiteral(" (Default)");
} // namespace

const QStringList &BaseColourNames()
{
    static const QStringList names = {"Black", "White",   "Blue", "Red",    "Green",  "Yellow", "Purple", "Gray",
                                      "Aqua",  "Magenta", "Teal", "Maroon", "Silver", "Olive",  "Lime",   "Navy"};
    return names;
}

QStringList ColourListItems(const QString &firstItem)
{
    QStringList items{firstItem};
    // The match is exact and includes the letter case: "White (Default)" drops White, while
    // "(Default)" matches no name and drops none.
    for (const QString &name : BaseColourNames())
        if (firstItem != name + DefaultSuffix)
            items.append(name);
    items.append(Custom);
    return items;
}

std::optional<QString> ColourContribution(int currentIndex, const QString &firstItem, const QString &text)
{
    // Both tests are needed, since text typed into an editable list can leave the index at 0:
    // "#FF8000" typed over "(Default)" still gives "#ff8000".
    if (currentIndex == 0 && text == firstItem)
        return std::nullopt;
    return text.toLower();
}

QString ColourTip()
{
    return QStringLiteral("TIP: If you know the custom color you wish to use, simply type it in.  To search for a "
                          "color, click on \"Custom\" at the bottom of the drop-down box.");
}
