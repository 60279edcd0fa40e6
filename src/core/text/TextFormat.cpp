// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/TextFormat.h"

#include "core/text/DeclaredCharset.h"
#include "core/text/LineBreaks.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace
{
// Reads a file's bytes into UTF-8 text with CR LF breaks and writes such text back in the file's
// own encoding and breaks. ReadDocumentText tries valid UTF-8 first, then a byte-order mark, then
// the encoding the page declares, and falls back to windows-1252; what it settles on goes into the
// TextFormat that WriteDocumentText needs. An encoding taken from a mark or a declaration must
// give the same bytes back. Characters an encoding cannot hold become numeric references on the
// way out. WritesBackAsRead tells whether saving the unchanged text would reproduce the file.
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// The number of bytes a sequence with this lead byte has; 0 for a byte that cannot lead one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms of ASCII, and anything above F4 would pass
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}
} // namespace

bool IsValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        // Runs of ASCII, eight bytes at a time.
        while (i + 8 <= size) {
            quint64 word;
            // Copying avoids an unaligned read; the mask then tests the top bit of all eight bytes
            // at once.
            memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        // The run above may stop exactly at the end of the data, where there is no lead byte left
        // to read.
        if (i >= size)
            break;
        const unsigned char lead = p[i];
        const int length = sequenceLength(lead);
        // The length is tested before the bytes behind the lead are read, so a sequence cut off by
        // the end of the data is invalid and not read past.
        if (length == 0 || i + length > size)
            return false;
        for (int k = 1; k < length; ++k)
            if (!isContinuation(p[i + k]))
                return false;
        // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
        if (length >= 3) {
            const unsigned char second = p[i + 1];
            // So E0 80 80 (U+0000), ED A0 80 (U+D800) and F4 90 80 80 (U+110000) are turned away.
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
                (lead == 0xF4 && second > 0x8F))
                return false;
        }
        i += length;
    }
    return true;
}

namespace
{
// Bytes 0x80 to 0x9F in windows-1252 as the HTML standard reads them; its five unassigned bytes
// stand for the C1 code points of the same value.
constexpr char16_t Windows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte windows-1252 holds a character as, or nothing.
std::optional<char> windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // Only the table can answer for the rest: U+20AC is its entry 0 and gives 0x80, while U+0080
    // is not in it and has no byte.
    for (int i = 0; i < 32; ++i)
        if (Windows1252High[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

// Labels a browser reads otherwise than their own name says, and the names they stand for; every
// other label is taken as QStringConverter (with ICU) knows it.
struct LabelGroup {
    const char *name;
    // Lower case only, as fromLabel compares them with a lower-cased key.
    std::initializer_list<const char *> labels;
};
const LabelGroup LabelGroups[] = {
    {"UTF-8", {"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8"}},
    {"windows-1252",
     {"windows-1252", "ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819", "iso-8859-1", "iso-ir-100",
      "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1", "latin1", "us-ascii", "x-cp1252",
      "x-user-defined"}},
    {"windows-1254",
     {"windows-1254", "cp1254", "csisolatin5", "iso-8859-9", "iso-ir-148", "iso8859-9", "iso88599", "iso_8859-9",
      "iso_8859-9:1989", "l5", "latin5", "x-cp1254"}},
    {"windows-874", {"windows-874", "dos-874", "iso-8859-11", "iso8859-11", "iso885911", "tis-620"}},
    {"GBK", {"gbk", "chinese", "csgb2312", "csiso58gb231280", "gb2312", "gb_2312", "gb_2312-80", "iso-ir-58", "x-gbk"}},
    {"EUC-KR",
     {"euc-kr", "cseuckr", "csksc56011987", "iso-ir-149", "korean", "ks_c_5601-1987", "ks_c_5601-1989", "ksc5601",
      "ksc_5601", "windows-949"}},
    {"Shift_JIS", {"shift_jis", "csshiftjis", "ms932", "ms_kanji", "shift-jis", "sjis", "windows-31j", "x-sjis"}},
    {"UTF-16LE", {"utf-16le", "utf-16", "csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff"}},
    {"UTF-16BE", {"utf-16be", "unicodefffe"}},
};
} // namespace

Encoding Encoding::windows1252()
{
    return Encoding(Kind::Windows1252, QByteArrayLiteral("windows-1252"));
}

std::optional<Encoding> Encoding::fromLabel(QByteArrayView label)
{
    const QByteArray key = label.toByteArray().trimmed().toLower();
    QByteArray name = key;
    for (const LabelGroup &group : LabelGroups)
        for (const char *l : group.labels)
            if (key == l)
                name = group.name;
    if (name == "UTF-8")
        return utf8();
    if (name == "windows-1252")
        return windows1252();
    // Both directions are needed, since the text is later written back in the same encoding. An
    // empty label ends here as well.
    if (name.isEmpty() || !QStringDecoder(name.constData()).isValid() || !QStringEncoder(name.constData()).isValid())
        return std::nullopt;
    return Encoding(Kind::Other, name);
}

QString Encoding::name() const
{
    return m_kind == Kind::Utf8 ? QStringLiteral("UTF-8") : QString::fromLatin1(m_name);
}

QString Encoding::decode(QByteArrayView bytes) const
{
    switch (m_kind) {
    case Kind::Utf8:
        return QString::fromUtf8(bytes);
    case Kind::Windows1252: {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            out[i] = b >= 0x80 && b < 0xA0 ? Windows1252High[b - 0x80] : char16_t(b);
        }
        return text;
    }
    case Kind::Other:
        break;
    }
    // A leading U+FEFF is a character of the text here: the byte-order mark is taken off before.
    QStringDecoder decoder(m_name.constData(), QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray Encoding::encode(const QString &text) const
{
    switch (m_kind) {
    case Kind::Utf8:
        return text.toUtf8();
    case Kind::Windows1252: {
        // After this each character has a byte, references being ASCII, so the '?' below is not
        // reached.
        const QString held = withReferences(text);
        QByteArray bytes(held.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < held.size(); ++i)
            bytes[i] = windows1252Byte(held[i].unicode()).value_or('?');
        return bytes;
    }
    case Kind::Other:
        break;
    }
    QStringEncoder encoder(m_name.constData());
    return encoder.encode(withReferences(text));
}

bool Encoding::holdsAsWhole(const QString &text) const
{
    switch (m_kind) {
    case Kind::Utf8:
        return true;
    case Kind::Windows1252:
        return std::all_of(text.begin(), text.end(), [](QChar c) { return windows1252Byte(c.unicode()).has_value(); });
    case Kind::Other:
        break;
    }
    // The encoder is used directly because encode() calls withReferences, which calls back here.
    // Reading the bytes back catches a character replaced by another without an error.
    QStringEncoder encoder(m_name.constData());
    const QByteArray bytes = encoder.encode(text);
    return !encoder.hasError() && decode(bytes) == text;
}

QString Encoding::withReferences(const QString &text) const
{
    if (holdsAsWhole(text))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair must stay together: in windows-1252 U+1F600 becomes &#128512; and not two
        // references to its halves.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        if (holdsAsWhole(character))
            out += character;
        else
            out += NumericReference(pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode()));
        i += pair;
    }
    return out;
}

namespace
{
// The encoding a byte-order mark names, and the mark's length.
std::optional<std::pair<Encoding, qsizetype>> markedEncoding(const QByteArray &file)
{
    if (file.startsWith(Bom))
        return std::pair{Encoding::utf8(), Bom.size()};
    if (file.startsWith("\xFF\xFE"))
        return std::pair{*Encoding::fromLabel("utf-16le"), qsizetype(2)};
    if (file.startsWith("\xFE\xFF"))
        return std::pair{*Encoding::fromLabel("utf-16be"), qsizetype(2)};
    return std::nullopt;
}

// The file's text when the encoding gives its bytes back exactly.
std::optional<QString> exactReading(const Encoding &encoding, QByteArrayView bytes)
{
    QString text = encoding.decode(bytes);
    // UTF-8 with a bad byte, for instance, decodes to U+FFFD and comes back as other bytes, so it
    // is refused rather than altered on saving.
    if (encoding.encode(text) != bytes)
        return std::nullopt;
    return text;
}
} // namespace

DocumentText ReadDocumentText(const QByteArray &file)
{
    DocumentText d;
    QByteArray text; // UTF-8
    const auto marked = markedEncoding(file);
    if (marked && marked->first.isUtf8() && IsValidUtf8(file)) {
        d.format.byteOrderMark = true;
        text = file.mid(marked->second);
    } else if (IsValidUtf8(file)) {
        // Plain ASCII lands here too, and a declared charset is not consulted when the bytes are
        // valid UTF-8.
        text = file;
    } else {
        std::optional<QString> reading;
        if (marked) {
            reading = exactReading(marked->first, QByteArrayView(file).sliced(marked->second));
            d.format.encoding = marked->first;
            // When the reading fails the flag stays off: the whole file, mark included, is then
            // read as windows-1252, so the mark's bytes are already part of the text.
            d.format.byteOrderMark = reading.has_value();
        } else if (const auto declared = Encoding::fromLabel(DeclaredCharset(file))) {
            // A page cannot declare UTF-16 for itself: a browser reads that as UTF-8, which it is not.
            if (!declared->isUtf8() && !declared->name().startsWith(QLatin1String("UTF-16"))) {
                reading = exactReading(*declared, file);
                d.format.encoding = *declared;
            }
        }
        if (!reading) {
            // The fallback needs no exactness test: each of the 256 bytes has its own character
            // and returns to the same byte.
            d.format.encoding = Encoding::windows1252();
            reading = d.format.encoding.decode(file);
        }
        text = reading->toUtf8();
    }
    // A text without breaks, or with any CR, counts as CR LF; "a\nb\n" is LF and is kept as
    // "a\r\nb".
    d.format.breaks = text.contains('\n') && !text.contains('\r') ? LineBreakStyle::Lf : LineBreakStyle::CrLf;
    d.text = d.format.breaks == LineBreakStyle::Lf ? LineBreaks::FromFile(text, "\n") : LineBreaks::FromFile(text);
    return d;
}

QByteArray WriteDocumentText(const QByteArray &text, const TextFormat &format)
{
    QByteArray file;
    if (format.breaks == LineBreakStyle::Lf) {
        file = QByteArray(text).replace("\r\n", "\n");
        file += '\n';
    } else {
        file = LineBreaks::ToFile(text);
    }
    // Breaks are settled while the text is still UTF-8; in UTF-16 an LF is two bytes and a
    // replacement of single bytes would not fit.
    if (!format.encoding.isUtf8())
        file = format.encoding.encode(QString::fromUtf8(file));
    // Encoding U+FEFF yields the mark in the right bytes, EF BB BF in UTF-8 and FF FE in UTF-16LE.
    if (format.byteOrderMark)
        file.prepend(format.encoding.encode(QStringLiteral("\uFEFF")));
    return file;
}

bool WritesBackAsRead(const QByteArray &file, const DocumentText &read)
{
    // Other encodings are compared by writing the file out. Valid UTF-8 passes through unchanged,
    // so only its breaks need checking below, without building a copy.
    if (!read.format.encoding.isUtf8())
        return WriteDocumentText(read.text, read.format) == file;
    QByteArrayView body(file);
    if (read.format.byteOrderMark)
        body = body.sliced(std::min<qsizetype>(3, body.size()));
    // Without a final LF, saving would add one that the file does not have.
    if (read.format.breaks == LineBreakStyle::Lf)
        return body.endsWith('\n') && !body.contains('\r');
    // Every break a CR LF, the last line's too.
    if (!body.endsWith("\r\n"))
        return false;
    for (qsizetype at = body.indexOf('\n'); at >= 0; at = body.indexOf('\n', at + 1))
        if (at == 0 || body[at - 1] != '\r')
            return false;
    for (qsizetype at = body.indexOf('\r'); at >= 0; at = body.indexOf('\r', at + 1))
        if (at + 1 >= body.size() || body[at + 1] != '\n')
            return false;
    return true;
}

QString TextForDocument(const QString &text, const Encoding &encoding)
{
    return LineBreaks::Normalize(encoding.withReferences(text));
}

QString NumericReference(char32_t code)
{
    return QStringLiteral("&#%1;").arg(uint(code));
}

QString LineBreakName(LineBreakStyle breaks)
{
    return breaks == LineBreakStyle::Lf ? QStringLiteral("LF") : QStringLiteral("CR LF");
}

qsizetype Utf16Length(const char *utf8, qsizetype bytes)
{
    // Every byte but a continuation byte starts a character; one of four bytes needs two units.
    qsizetype units = 0;
    for (qsizetype i = 0; i < bytes; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // "a", U+20AC and U+1F600 take 1, 3 and 4 bytes and give 1 + 1 + 2 = 4 units.
        units += !isContinuation(b) + (b >= 0xF0);
    }
    return units;
}

qsizetype Utf8Offset(const char *utf8, qsizetype size, qsizetype utf16Units)
{
    qsizetype i = 0, units = 0;
    while (i < size && units < utf16Units) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // At least one byte is taken, or a byte that cannot lead a sequence would hold the loop
        // forever.
        const int length = std::max(1, sequenceLength(b));
        // A count that ends between the halves of a pair goes on to the end of that character: 2
        // units into "a" and U+1F600 give offset 5.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    // A sequence cut off at the end would otherwise carry i past the size.
    return std::min(i, size);
}
