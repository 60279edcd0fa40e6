// SPDX-License-Identifier: GPL-3.0-or-later
// The encodings of `echo` and `set` and the time and size formats of server-side includes, as
// Apache's mod_include writes them.
#include "core/server/SsiEncoding.h"

#include <QRegularExpression>

#include <cstring>
#include <ctime>
#include <locale.h>

namespace
{
// Converts byte strings between the encodings a server-side include can name, and formats times
// and sizes as text. SsiEncode and SsiDecode share ApplyEach, which walks a list of encoding names
// and passes the value through EncodeOne or DecodeOne once per name, each step taking the previous
// result. An unknown name makes the whole conversion fail with nullopt. The formatting functions
// stand apart from this, and values are treated as raw bytes throughout.
bool IsNameChar(char c)
{
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char HexDigit(int v)
{
    // The mask lets callers pass a whole byte to get its low digit.
    return "0123456789abcdef"[v & 15];
}

QByteArray Escape(const QByteArray &value, const char *safe, bool spaceAsPlus)
{
    QByteArray out;
    out.reserve(value.size());
    for (const char c : value) {
        // Plain char may be signed, so bytes above 127 are made unsigned before the range test and
        // the shift: 0xE9 gives "%e9".
        const auto u = static_cast<unsigned char>(c);
        // Letters and digits pass unchanged, but "_" passes only where safe lists it. The test for
        // a zero byte below is needed because strchr also finds the string's terminator, which
        // would let NUL through as a listed character.
        if (spaceAsPlus && c == ' ') {
            out += '+';
        } else if (IsNameChar(c) ? c != '_' || std::strchr(safe, '_') : (u < 128 && c && std::strchr(safe, c))) {
            out += c;
        } else {
            out += '%';
            out += HexDigit(u >> 4);
            out += HexDigit(u);
        }
    }
    return out;
}

// &lt; &amp; and the other Latin-1 names, &#nnn; as one byte; unknown names stay.
QByteArray DecodeEntities(const QByteArray &value)
{
    // Names are compared with exact case, so "ETH" and "eth" differ. Entries above 127 add one
    // byte, which is not valid UTF-8 by itself.
    static const char *const Names[][2] = {
        {"lt", "<"},        {"gt", ">"},        {"amp", "&"},       {"quot", "\""},     {"nbsp", "\xa0"},
        {"ETH", "\xd0"},    {"eth", "\xf0"},    {"Auml", "\xc4"},   {"Euml", "\xcb"},   {"Iuml", "\xcf"},
        {"Ouml", "\xd6"},   {"Uuml", "\xdc"},   {"auml", "\xe4"},   {"euml", "\xeb"},   {"iuml", "\xef"},
        {"ouml", "\xf6"},   {"uuml", "\xfc"},   {"yuml", "\xff"},   {"szlig", "\xdf"},  {"Aring", "\xc5"},
        {"aring", "\xe5"},  {"AElig", "\xc6"},  {"aelig", "\xe6"},  {"eacute", "\xe9"}, {"Eacute", "\xc9"},
        {"egrave", "\xe8"}, {"agrave", "\xe0"}, {"aacute", "\xe1"}, {"ccedil", "\xe7"}, {"ntilde", "\xf1"},
    };
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // An "&" with no ";" anywhere after it is copied like an ordinary character.
        const qsizetype semi = value[i] == '&' ? value.indexOf(';', i + 1) : -1;
        if (semi < 0) {
            out += value[i];
            continue;
        }
        const QByteArray name = value.mid(i + 1, semi - i - 1);
        if (name.startsWith('#')) {
            bool ok = false;
            const int v = name.mid(1).toInt(&ok);
            // Tab, newline, 32 to 126 and 161 to 255 yield a byte: "&#65;" gives "A". Any other
            // number, or text that is not decimal, such as "&#x41;", is dropped together with its
            // reference.
            if (ok && v > 8 && !(v >= 11 && v <= 31) && !(v >= 127 && v <= 160) && v < 256)
                out += char(v);
            i = semi;
            continue;
        }
        bool known = false;
        for (const auto &entry : Names)
            if (name == entry[0]) {
                out += entry[1];
                known = true;
            }
        // For an unknown name only the "&" is written and i stays put, so the text after it is
        // scanned again. In "a & b &lt; c" the first "&" reaches for the same ";", fails, and the
        // "&lt;" is still decoded later.
        if (known)
            i = semi;
        else
            out += '&';
    }
    return out;
}

QByteArray Unescape(const QByteArray &value, bool plusAsSpace)
{
    QByteArray v = value;
    // Plus signs must go before the percent decoding, or a "+" written as "%2B" would turn into a
    // space as well.
    if (plusAsSpace)
        v.replace('+', ' ');
    return QByteArray::fromPercentEncoding(v);
}
} // namespace

QByteArray SsiEscapeHtml(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray SsiUnescapedQuery(const QByteArray &query)
{
    QByteArray decoded = QByteArray::fromPercentEncoding(query);
    // An escaped NUL ends the text: "a%00b" gives "a".
    if (const qsizetype nul = decoded.indexOf('\0'); nul >= 0)
        decoded.truncate(nul);
    QByteArray out;
    out.reserve(decoded.size() + decoded.size() / 4);
    for (const char c : decoded) {
        // "a;b" becomes "a\;b". A newline is in the set too, and keeps its byte after the
        // backslash.
        if (c && std::strchr("&;`'\"|*?~<>^()[]{}$\\\n", c))
            out += '\\';
        out += c;
    }
    return out;
}

namespace
{
std::optional<QByteArray> EncodeOne(const QByteArray &value, const QByteArray &encoding)
{
    if (encoding == "none")
        return value;
    // The two URL forms differ in their safe characters and in spaces: "a b/c" gives "a%20b/c" for
    // url and "a+b%2fc" for urlencoded.
    if (encoding == "url")
        return Escape(value, "$-_.+!*'(),:;@&=/~", false);
    if (encoding == "urlencoded")
        return Escape(value, ".-*_", true);
    if (encoding == "base64")
        return value.toBase64();
    if (encoding == "entity")
        return SsiEscapeHtml(value);
    return std::nullopt;
}

std::optional<QByteArray> DecodeOne(const QByteArray &value, const QByteArray &decoding)
{
    if (decoding == "none")
        return value;
    if (decoding == "url" || decoding == "urlencoded")
        return Unescape(value, decoding == "urlencoded");
    // Qt's default decoding skips characters outside the base64 alphabet, so malformed input gives
    // some bytes rather than nullopt.
    if (decoding == "base64")
        return QByteArray::fromBase64(value);
    if (decoding == "entity")
        return DecodeEntities(value);
    return std::nullopt;
}

// Each way of a list ("url, entity") applied in turn; nullopt at the first unknown one.
std::optional<QByteArray> ApplyEach(QByteArray value, const QByteArray &list,
                                    std::optional<QByteArray> (*one)(const QByteArray &, const QByteArray &))
{
    const QRegularExpression separators(QStringLiteral("[, \\t]+"));
    // Empty parts are skipped, so an empty list returns the value unchanged.
    for (const QString &way : QString::fromLatin1(list).split(separators, Qt::SkipEmptyParts)) {
        const std::optional<QByteArray> next = one(value, way.toLatin1().toLower());
        if (!next)
            return std::nullopt;
        value = *next;
    }
    return value;
}
} // namespace

std::optional<QByteArray> SsiEncode(const QByteArray &value, const QByteArray &encodings)
{
    return ApplyEach(value, encodings, EncodeOne);
}

std::optional<QByteArray> SsiDecode(const QByteArray &value, const QByteArray &decodings)
{
    return ApplyEach(value, decodings, DecodeOne);
}

QByteArray SsiFormatTime(const QDateTime &time, const QByteArray &format, bool gmt)
{
    QByteArray f = format;
    // Put in before strftime runs, so the zone text does not depend on the name the C library
    // gives UTC.
    if (gmt)
        f.replace("%Z", "GMT");
    const std::time_t t = std::time_t(time.toSecsSinceEpoch());
    std::tm parts{};
    if (gmt)
        gmtime_r(&t, &parts);
    else
        localtime_r(&t, &parts);
    // Day and month names in English whatever the user's locale, as the server writes them.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char buffer[512];
    // strftime_l returns 0 when the result does not fit the buffer and leaves its contents
    // unspecified. Taking n bytes turns that case into an empty result.
    const size_t n = f.isEmpty() ? 0 : strftime_l(buffer, sizeof buffer, f.constData(), &parts, cLocale);
    return QByteArray(buffer, qsizetype(n));
}

QByteArray SsiSizeAbbrev(qint64 size)
{
    static const char Orders[] = "KMGTPE";
    if (size < 0)
        return "  - ";
    // From 973 on, a unit is used, because 973/1024 already rounds to 1.0: 972 gives "972 " and
    // 973 gives "1.0K".
    if (size < 973)
        return QByteArray::number(size).rightJustified(3, ' ') + ' ';
    const char *order = Orders;
    for (;; ++order) {
        // Each pass keeps only the remainder of its own division by 1024. Even the largest qint64
        // stops at "E", so order stays within Orders.
        int remain = int(size & 1023);
        size >>= 10;
        if (size >= 973)
            continue;
        // One decimal fits only below 9.95. At 9 with a remainder of 973 the tenths would round up
        // to 10.0, too wide for the column.
        if (size < 9 || (size == 9 && remain < 973)) {
            // Scales 1024ths to tenths, rounding to nearest: 5000 leaves 4 and 904, and (904 * 5 +
            // 256) / 512 is 9, so "4.9K".
            remain = (remain * 5 + 256) / 512;
            // Ten tenths carry into the whole number: 2047 leaves 1 and 1023, which gives "2.0K"
            // and not "1.10K".
            if (remain >= 10)
                ++size, remain = 0;
            return QByteArray::number(size) + '.' + QByteArray::number(remain) + *order;
        }
        // Whole units round half up: 12800 is 12 with 512 left over, so " 13K".
        if (remain >= 512)
            ++size;
        return QByteArray::number(size).rightJustified(3, ' ') + *order;
    }
}

QByteArray SsiSizeBytes(qint64 size)
{
    const QByteArray digits = QByteArray::number(size);
    QByteArray out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: in "12345" that is at i =
        // 2. Testing i first keeps one from leading "123".
        if (i && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}
