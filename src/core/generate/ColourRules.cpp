// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/generate/ColourRules.h"

#include <QByteArray>

// Converts colours between numbers and hex digits, supplies the names that menus and lists show,
// and settles how a colour is written at the caret. For the last, ColourAtCaret puts a "#" before
// the digits in CSS. Unless the document is a style sheet, it asks CaretInCss, which runs
// ContextScan over the text before the caret.
bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

int HexPairValue(const QString &pair)
{
    // Both characters are tested because toInt alone would also take a sign, as in "+F". As a pair
    // is worth 0 to 255, -1 can only mean that it is not one.
    if (pair.size() != 2 || !IsHexDigit(pair[0]) || !IsHexDigit(pair[1]))
        return -1;
    return pair.toInt(nullptr, 16);
}

QString HexColour(int red, int green, int blue)
{
    // Each part is padded to two digits, so 255, 10, 0 gives "FF0A00". Two is only the least
    // width: a part above 255 would take three digits, so callers must keep to 0 to 255.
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
    // A first item of "Red (Default)" already offers red, so "Red" is left out of the rest. Any
    // other first item, such as an empty one, keeps all the names.
    for (const QString &name : BaseColourNames())
        if (firstItem != name + DefaultSuffix)
            items.append(name);
    items.append(Custom);
    return items;
}

std::optional<QString> ColourContribution(int currentIndex, const QString &firstItem, const QString &text)
{
    // Both are asked, so text that differs from the first item counts even while the index is 0.
    // Nothing means that the choice adds no colour; otherwise "Red" gives "red".
    if (currentIndex == 0 && text == firstItem)
        return std::nullopt;
    return text.toLower();
}

QString ColourTip()
{
    return QStringLiteral("TIP: If you know the custom color you wish to use, simply type it in.  To search for a "
                          "color, click on \"Custom\" at the bottom of the drop-down box.");
}

namespace
{
bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool StartsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    // The length is tested first, since sliced must not reach beyond the end of the text.
    return at + word.size() <= text.size() && text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The markup before the caret, read forward: where the caret stands when the text ends.
class ContextScan
{
public:
    explicit ContextScan(QByteArrayView text) : m_text(text) {}

    // Reads tag by tag to the end of the text, which is the caret. It is true only when the text
    // ends in a style element's content or in a style attribute's value.
    bool inCss()
    {
        while (m_at < m_text.size()) {
            if (m_text[m_at] != '<') {
                ++m_at;
                continue;
            }
            // Skipped whole, so that a "<style>" inside a comment opens nothing. A comment still
            // open at the caret is not CSS.
            if (StartsWithNoCase(m_text, m_at, "<!--")) {
                if (!skipPast("-->", m_at + 4))
                    return false;
            } else if (m_at + 1 < m_text.size() && (IsAsciiLetter(m_text[m_at + 1]) || m_text[m_at + 1] == '/')) {
                // A "<" gets here only before a letter or "/"; the one in "a < b" is plain text
                // and is stepped over below.
                const bool closing = m_text[m_at + 1] == '/';
                const qsizetype nameStart = m_at + (closing ? 2 : 1);
                m_at = nameStart;
                while (m_at < m_text.size() && !IsSpace(m_text[m_at]) && m_text[m_at] != '>' && m_text[m_at] != '/')
                    ++m_at;
                const QByteArrayView name = m_text.sliced(nameStart, m_at - nameStart);
                // When the text ended within the tag, m_at is at its end and this is the final
                // answer. Otherwise m_at stands on the tag's ">".
                if (const auto inStyleValue = attributes(); inStyleValue || m_at >= m_text.size())
                    return inStyleValue;
                ++m_at; // the tag's ">"
                // An end tag has no content, so "</style>" must not reach the search below and be
                // taken for a new style element.
                if (closing)
                    continue;
                // The text of these elements is not markup: it runs to their end tag.
                for (const char *raw : {"style", "script"})
                    if (name.compare(QByteArrayView(raw), Qt::CaseInsensitive) == 0 &&
                        !skipPast(QByteArray("</") + raw, m_at))
                        return qstrcmp(raw, "style") == 0;
            } else {
                ++m_at;
            }
        }
        return false;
    }

private:
    // Moves behind the next `end` from `from`; false when the text ends first.
    bool skipPast(QByteArrayView end, qsizetype from)
    {
        for (qsizetype at = from; at + end.size() <= m_text.size(); ++at)
            if (StartsWithNoCase(m_text, at, end)) {
                m_at = at + end.size();
                return true;
            }
        // Going to the end keeps a failed search from being read over again as markup.
        m_at = m_text.size();
        return false;
    }

    // Steps over a tag's attributes up to its ">" (left at m_at). True when the text ends inside
    // the value of a style attribute.
    bool attributes()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '>')
                return false;
            if (IsSpace(c) || c == '/') {
                ++m_at;
                continue;
            }
            const qsizetype nameStart = m_at;
            while (m_at < m_text.size() && !IsSpace(m_text[m_at]) && m_text[m_at] != '=' && m_text[m_at] != '>')
                ++m_at;
            const bool style = m_text.sliced(nameStart, m_at - nameStart).compare("style", Qt::CaseInsensitive) == 0;
            // A second position looks ahead for the "=", as spaces may stand before it. Without
            // one, m_at is still right behind the name, and the loop goes on to the next
            // attribute.
            qsizetype at = m_at;
            while (at < m_text.size() && IsSpace(m_text[at]))
                ++at;
            if (at >= m_text.size() || m_text[at] != '=')
                continue; // an attribute without a value
            ++at;
            while (at < m_text.size() && IsSpace(m_text[at]))
                ++at;
            m_at = at;
            if (m_at >= m_text.size())
                return false; // the value has not begun
            const char quote = m_text[m_at];
            if (quote == '"' || quote == '\'') {
                // Only the same quote ends the value, so the apostrophes in style="font-family:'A"
                // leave it open and the caret counts as inside it. A ">" within quotes does not
                // end the tag.
                const qsizetype end = m_text.indexOf(quote, m_at + 1);
                if (end < 0) {
                    m_at = m_text.size();
                    return style;
                }
                m_at = end + 1;
            } else {
                while (m_at < m_text.size() && !IsSpace(m_text[m_at]) && m_text[m_at] != '>')
                    ++m_at;
                // An unquoted value that reaches the caret may still be going on, so "<p
                // style=color:" counts as CSS. A space or ">" would have ended it.
                if (m_at >= m_text.size())
                    return style;
            }
        }
        return false;
    }

    // A view, not a copy: the bytes must outlive the scan.
    QByteArrayView m_text;
    // Moves only forward and never beyond the text's size, which is what lets each loop end.
    qsizetype m_at = 0;
};
} // namespace

bool CaretInCss(QByteArrayView before)
{
    // Only the last ColourContextReach bytes are read, which bounds the work in a long page; a
    // style element opened before them is not seen. The smaller of the two sizes is taken because
    // last must not ask for more than there is.
    return ContextScan(before.last(qMin(before.size(), ColourContextReach))).inCss();
}

QString ColourAtCaret(const QString &digits, QByteArrayView before, bool styleSheet)
{
    if (!styleSheet && !CaretInCss(before))
        return digits;
    // A "#" already typed is not doubled: FF0000 goes in as it is after "color:#" and as "#FF0000"
    // after "color:". Outside CSS the digits are returned bare in either case.
    return before.endsWith('#') ? digits : QLatin1Char('#') + digits;
}
