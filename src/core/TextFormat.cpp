// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextFormat.h"

#include "core/LineBreaks.h"

namespace
{
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// The number of bytes a sequence with this lead byte has; 0 for a byte that cannot lead one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only lead overlong forms of ASCII characters.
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
    // Plain char may be signed, and the comparisons with lead bytes such as 0xC2 need values from
    // 0 to 255.
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        // Runs of ASCII, eight bytes at a time.
        while (i + 8 <= size) {
            quint64 word;
            // Copied rather than read through a cast pointer, as p + i need not be aligned for a
            // 64-bit read.
            memcpy(&word, p + i, 8);
            // The mask holds the top bit of each of the eight bytes, so a single byte beyond ASCII
            // sends the block to the step-by-step check below.
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        const unsigned char lead = p[i];
        const int length = sequenceLength(lead);
        // The length is tested before the continuation bytes are read, so a sequence cut off by
        // the end is invalid and nothing past the end is touched.
        if (length == 0 || i + length > size)
            return false;
        for (int k = 1; k < length; ++k)
            if (!isContinuation(p[i + k]))
                return false;
        // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
        if (length >= 3) {
            const unsigned char second = p[i + 1];
            if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
                (lead == 0xF4 && second > 0x8F))
                return false;
        }
        i += length;
    }
    return true;
}

DocumentText ReadDocumentText(const QByteArray &file)
{
    DocumentText d;
    QByteArray bytes = file;
    if (IsValidUtf8(bytes)) {
        d.format.encoding = Encoding::Utf8;
        // Only a UTF-8 file can have a mark; in ISO-8859-1 the same three bytes would stay in the
        // text as characters.
        if (bytes.startsWith(Bom)) {
            d.format.byteOrderMark = true;
            bytes.remove(0, Bom.size());
        }
    } else {
        d.format.encoding = Encoding::Latin1;
    }
    // One CR anywhere is enough for CR LF, and so is having no line break at all.
    d.format.breaks = bytes.contains('\n') && !bytes.contains('\r') ? LineBreakStyle::Lf : LineBreakStyle::CrLf;
    d.text = d.format.breaks == LineBreakStyle::Lf ? LineBreaks::FromFile(bytes, "\n") : LineBreaks::FromFile(bytes);
    return d;
}

QByteArray WriteDocumentText(const QByteArray &text, const TextFormat &format)
{
    QByteArray file;
    if (format.encoding == Encoding::Utf8 && format.byteOrderMark)
        file = Bom;
    if (format.breaks == LineBreakStyle::Lf) {
        file += QByteArray(text).replace("\r\n", "\n");
        // Stands for the trailing line break that reading dropped.
        file += '\n';
    } else {
        file += LineBreaks::ToFile(text);
    }
    return file;
}

QString DecodeText(const QByteArray &bytes, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QByteArray EncodeText(const QString &text, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? text.toUtf8() : EightBit::Encode(text).toLatin1();
}

QString TextForDocument(const QString &text, Encoding encoding)
{
    return LineBreaks::Normalize(encoding == Encoding::Utf8 ? text : EightBit::Encode(text));
}

QString EncodingName(Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("ISO-8859-1");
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
        // The lead byte of a four-byte character adds 2, other lead bytes 1, continuation bytes 0:
        // the bytes F0 9F 98 80 add 2, 0, 0, 0, a surrogate pair.
        units += !isContinuation(b) + (b >= 0xF0);
    }
    return units;
}

qsizetype Utf8Offset(const char *utf8, qsizetype size, qsizetype utf16Units)
{
    qsizetype i = 0, units = 0;
    // Whole characters are stepped over, so a target inside a surrogate pair gives the offset
    // after the character: for "a" and a four-byte character, 2 units give offset 5.
    while (i < size && units < utf16Units) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // At least one byte is taken, so a byte that cannot lead a sequence does not stall the
        // loop.
        const int length = std::max(1, sequenceLength(b));
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return std::min(i, size);
}
