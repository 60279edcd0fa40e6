// SPDX-License-Identifier: GPL-3.0-or-later
// The encodings and formats of server-side includes: what `echo` and `set` do with a value, how
// `flastmod` and `fsize` write a time and a size. The expressions are SsiExpression's.
#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>

// `encoding` and `decoding` values: a list of none, url, urlencoded, base64, entity (letter case
// ignored; separated by commas or blanks), applied in turn; nullopt for any other.
std::optional<QByteArray> SsiEncode(const QByteArray &value, const QByteArray &encodings);
std::optional<QByteArray> SsiDecode(const QByteArray &value, const QByteArray &decodings);

// < > & " as entities.
QByteArray SsiEscapeHtml(const QByteArray &text);

// A query string as the server gives it in QUERY_STRING_UNESCAPED: its %-escapes decoded (up to a
// NUL one), then the characters a shell gives meaning to escaped with a backslash.
QByteArray SsiUnescapedQuery(const QByteArray &query);

// The default `timefmt`.
inline constexpr const char *SsiDefaultTimeFormat = "%A, %d-%b-%Y %H:%M:%S %Z";
// A time by a strftime format, in local time or GMT (where %Z reads "GMT").
QByteArray SsiFormatTime(const QDateTime &time, const QByteArray &format, bool gmt);
// A size as `sizefmt` "abbrev" (four characters: "  5 ", "4.9K", " 12M") or "bytes" ("12,345").
QByteArray SsiSizeAbbrev(qint64 size);
QByteArray SsiSizeBytes(qint64 size);
