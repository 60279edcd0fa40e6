// SPDX-License-Identifier: GPL-3.0-or-later
// The value rules of server-side includes as Apache's mod_include has them: variables substituted
// into strings and the legacy expressions of `if` and `elif`. Plain functions on bytes; the
// encodings and formats are SsiEncoding's, and SsiPage runs the directives.
#pragma once

#include "core/server/SsiEncoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// A variable's value by name, nullopt when it is not set.
using SsiLookup = std::function<std::optional<QByteArray>(const QByteArray &name)>;
// The access test `-A path`: whether the server would let a request for the path through.
using SsiAccess = std::function<bool(const QByteArray &path)>;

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
// text). A regular expression matches bytes as the server's does: "." is any one byte, line breaks
// included, and "$" is the very end. One that matches leaves its groups in captures; one that will
// not compile counts as matching, as on the server, and is described in problems (when given).
// access answers `-A path`; without it nothing passes the test.
std::optional<bool> SsiEvaluate(const QByteArray &expr, const SsiLookup &lookup, SsiCaptures &captures,
                                const SsiAccess &access = {}, QStringList *problems = nullptr);
