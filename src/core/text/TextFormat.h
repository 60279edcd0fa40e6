// SPDX-License-Identifier: GPL-3.0-or-later
// How a document's file holds its text, decided when the file is read and kept for writing it back.
// Inside the program every document is Unicode (the text box holds UTF-8) with CR LF line breaks
// (LineBreaks.h); the file keeps its own encoding and line breaks. A file is read as a browser reads
// it: UTF-8 when its bytes are valid UTF-8 (plain ASCII included, and new documents), otherwise the
// encoding a byte-order mark or the page itself declares (DeclaredCharset.h) when that gives the
// file's bytes back exactly, else windows-1252 by the HTML standard's table, whose five unassigned
// bytes stand for the C1 code points so that every byte comes back. LF line breaks are kept when
// every break of the file was LF, CR LF otherwise; a byte-order mark is kept.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// An encoding of a document's file. Characters it cannot hold are written as HTML numeric
// character references ("€" as "&#8364;" in KOI8-R), never as "?".
class Encoding
{
public:
    Encoding() = default; // UTF-8
    static Encoding utf8() { return {}; }
    static Encoding windows1252();
    // The encoding a label names as a browser takes it ("latin1" and "iso-8859-1" are windows-1252,
    // "x-sjis" is Shift_JIS); nothing for a label that names no encoding known here.
    static std::optional<Encoding> fromLabel(QByteArrayView label);

    bool isUtf8() const { return m_kind == Kind::Utf8; }
    // Its name as the status bar and a page's charset give it: "UTF-8", "windows-1252", "Shift_JIS".
    QString name() const;

    QString decode(QByteArrayView bytes) const;
    // Characters beyond the set as references.
    QByteArray encode(const QString &text) const;
    // The text with references for the characters beyond the set: what the document may hold.
    QString withReferences(const QString &text) const;
    bool holds(const QString &text) const { return withReferences(text) == text; }

    bool operator==(const Encoding &) const = default;

private:
    enum class Kind { Utf8, Windows1252, Other };
    Encoding(Kind kind, QByteArray name) : m_kind(kind), m_name(std::move(name)) {}
    bool holdsAsWhole(const QString &text) const;

    Kind m_kind = Kind::Utf8;
    QByteArray m_name; // Other: the name QStringConverter knows it by
};

enum class LineBreakStyle { CrLf, Lf };

struct TextFormat {
    Encoding encoding;
    LineBreakStyle breaks = LineBreakStyle::CrLf;
    bool byteOrderMark = false;
    bool operator==(const TextFormat &) const = default;
};

// A file's bytes as a document: its format, and its text in UTF-8 without the byte-order mark, one
// trailing line break of its own style dropped and every line break made CR LF.
struct DocumentText {
    QByteArray text;
    TextFormat format;
};
DocumentText ReadDocumentText(const QByteArray &file);
// The document's text (UTF-8, CR LF line breaks) as the bytes of its file.
QByteArray WriteDocumentText(const QByteArray &text, const TextFormat &format);
// Whether writing back what was read from the file gives the file's own bytes (false for lone CRs,
// mixed line breaks, no last line break); for a UTF-8 file decided from its line breaks alone.
bool WritesBackAsRead(const QByteArray &file, const DocumentText &read);

// Strictly valid UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(const char *data, qsizetype size);
inline bool IsValidUtf8(const QByteArray &bytes)
{
    return IsValidUtf8(bytes.constData(), bytes.size());
}

// The text as the document holds it: CR LF line breaks and references for the characters its
// encoding cannot hold. Every text that enters a text box from outside (typing, paste, drop,
// dialogs) goes through it.
QString TextForDocument(const QString &text, const Encoding &encoding);
// "&#8364;" for U+20AC.
QString NumericReference(char32_t code);

// The names the status bar shows for line breaks: "LF", "CR LF".
QString LineBreakName(LineBreakStyle breaks);

// Positions in UTF-8 bytes and in UTF-16 code units (QString indices) of the same valid UTF-8 text.
qsizetype Utf16Length(const char *utf8, qsizetype bytes);
qsizetype Utf8Offset(const char *utf8, qsizetype size, qsizetype utf16Units);
