// SPDX-License-Identifier: GPL-3.0-or-later
// The value rules of server-side includes as Apache's mod_include has them: variables substituted
// into strings, the legacy expressions of `if` and `elif`, the encodings of `echo` and `set`, the
// time and size formats. Plain functions on bytes; SsiPage runs the directives.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <array>
#include <functional>
#include <optional>

// A variable's value by name, nullopt when it is not set.
using SsiLookup = std::function<std::optional<QByteArray>(const QByteArray &name)>;

// The groups of the last regular expression matched, for $0 to $9, and the expressions compiled so
// far, so that a page testing the same pattern a thousand times compiles it once.
struct SsiCaptures {
    bool any = false; // a regular expression has been matched against
    std::array<std::optional<QByteArray>, 10> groups;
    QHash<QByteArray, QRegularExpression> compiled;
};

// The longest value a substitution gives, as Apache's MAX_STRING_LEN less its terminator: a page
// that doubles a variable over and over cannot fill the memory.
constexpr qsizetype SsiMaxValue = 8191;

// `$name` and `${name}` replaced by their values (nothing when unset), `\$` by "$"; an unclosed
// "${" ends the string there. At most SsiMaxValue bytes.
QByteArray SsiSubstitute(const QByteArray &text, const SsiLookup &lookup);

// A legacy expression's truth; nullopt when it is malformed (the directive then gives the error
// text). A regular expression that matches leaves its groups in captures.
std::optional<bool> SsiEvaluate(const QByteArray &expr, const SsiLookup &lookup, SsiCaptures &captures);

// `encoding` and `decoding` values: a list of none, url, urlencoded, base64, entity (letter case
// ignored; separated by commas or blanks), applied in turn; nullopt for any other.
std::optional<QByteArray> SsiEncode(const QByteArray &value, const QByteArray &encodings);
std::optional<QByteArray> SsiDecode(const QByteArray &value, const QByteArray &decodings);

// < > & " as entities.
QByteArray SsiEscapeHtml(const QByteArray &text);

// The default `timefmt`.
inline constexpr const char *SsiDefaultTimeFormat = "%A, %d-%b-%Y %H:%M:%S %Z";
// A time by a strftime format, in local time or GMT (where %Z reads "GMT").
QByteArray SsiFormatTime(const QDateTime &time, const QByteArray &format, bool gmt);
// A size as `sizefmt` "abbrev" (four characters: "  5 ", "4.9K", " 12M") or "bytes" ("12,345").
QByteArray SsiSizeAbbrev(qint64 size);
QByteArray SsiSizeBytes(qint64 size);
