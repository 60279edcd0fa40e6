// SPDX-License-Identifier: GPL-3.0-or-later
// How a document's file holds its text, decided when the file is read and kept for writing it back:
// UTF-8 when the bytes are valid UTF-8 (plain ASCII included) and for new documents, otherwise
// ISO-8859-1, byte n being the character with code n, so any file comes back byte for byte; LF line
// breaks when every break of the file was LF, CR LF otherwise; a UTF-8 byte-order mark kept. Inside
// the program the text always has CR LF line breaks (LineBreaks.h).
#pragma once

#include <QByteArray>
#include <QString>

enum class Encoding { Utf8, Latin1 };
enum class LineBreakStyle { CrLf, Lf };

struct TextFormat {
    Encoding encoding = Encoding::Utf8;
    LineBreakStyle breaks = LineBreakStyle::CrLf;
    bool byteOrderMark = false;
    bool operator==(const TextFormat &) const = default;
};

// A file's bytes as a document: its format, and its text without the byte-order mark, one trailing
// line break of its own style dropped and every line break made CR LF. The text keeps the file's
// encoding.
struct DocumentText {
    QByteArray text;
    TextFormat format;
};
DocumentText ReadDocumentText(const QByteArray &file);
// The document's text (CR LF line breaks, in its encoding) as the bytes of its file.
QByteArray WriteDocumentText(const QByteArray &text, const TextFormat &format);

// Strictly valid UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(const char *data, qsizetype size);
inline bool IsValidUtf8(const QByteArray &bytes)
{
    return IsValidUtf8(bytes.constData(), bytes.size());
}

// Text and bytes in an encoding. Encoding into ISO-8859-1 writes a character the set cannot hold as
// a numeric character reference ("€" gives "&#8364;"), never as "?".
QString DecodeText(const QByteArray &bytes, Encoding encoding);
QByteArray EncodeText(const QString &text, Encoding encoding);
// The text as the document holds it: CR LF line breaks and, in ISO-8859-1, references for the
// characters beyond the set. For text that enters a text box from outside (paste, drop, dialogs).
QString TextForDocument(const QString &text, Encoding encoding);

// The names the status bar shows: "UTF-8", "ISO-8859-1"; "LF", "CR LF".
QString EncodingName(Encoding encoding);
QString LineBreakName(LineBreakStyle breaks);

// Positions in UTF-8 bytes and in UTF-16 code units (QString indices) of the same valid UTF-8 text.
qsizetype Utf16Length(const char *utf8, qsizetype bytes);
qsizetype Utf8Offset(const char *utf8, qsizetype size, qsizetype utf16Units);
