// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/MarkupScan.h"

#include "core/html/HtmlFacts.h"

#include <QHash>

#include <algorithm>

namespace
{
using Kind = MarkupPiece::Kind;
using Token = MarkupPiece;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == ':' || c == '-' || c == '_' || c == '.';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Elements whose contents a browser running scripts takes as text, beside scripts and style sheets.
bool isTextOnly(QByteArrayView name)
{
    static const char *const names[] = {"iframe",    "noembed",  "noframes", "noscript",
                                        "plaintext", "textarea", "title",    "xmp"};
    return std::any_of(std::begin(names), std::end(names), [&](const char *n) { return sameName(name, n); });
}

// Splits markup into tags, comments, the raw contents of scripts and style sheets, and the rest
// (declarations, server blocks). Tokens start in [begin, stop); nothing is read at or past limit,
// so a construct that does not end before it ends there. asBrowser: every element whose contents
// a browser takes as text has them as raw text too (the text box's own marks look inside them).
class Tokeniser
{
public:
    Tokeniser(QByteArrayView text, qsizetype begin, qsizetype stop, qsizetype limit, bool asBrowser = false)
        : m_text(text.first(limit)), m_at(begin), m_stop(std::min(stop, limit)), m_asBrowser(asBrowser)
    {
    }

    std::optional<Token> next()
    {
        if (!m_rawName.isEmpty()) {
            Token raw{Kind::RawText, {m_at, endTagOf(m_rawName, m_at)}, m_rawName};
            m_rawName = {};
            m_at = raw.span.end;
            if (raw.span.end > raw.span.start)
                return raw;
        }
        while (m_at < m_stop) {
            const qsizetype at = find("<", m_at);
            if (at >= m_stop) {
                m_at = m_stop;
                return std::nullopt;
            }
            const QByteArrayView rest = m_text.sliced(at);
            Token t;
            if (rest.startsWith("<!--")) {
                t = {rest.startsWith("<!--#") ? Kind::Directive : Kind::Comment, {at, past("-->", at + 4)}, {}};
            } else if (rest.startsWith("<%")) {
                t = {Kind::Other, {at, past("%>", at + 2)}, {}};
            } else if (rest.startsWith("<!") || rest.startsWith("<?")) {
                t = {Kind::Other, {at, past(">", at + 2)}, {}};
            } else if (rest.startsWith("</") && rest.size() > 2 && isNameStart(rest[2])) {
                t = {Kind::EndTag, {at, 0}, nameAt(at + 2)};
                t.span.end = past(">", at + 2 + t.name.size());
            } else if (rest.size() > 1 && isNameStart(rest[1])) {
                t = {Kind::StartTag, {at, 0}, nameAt(at + 1)};
                const qsizetype close = tagEnd(at + 1 + t.name.size());
                t.span.end = std::min(close + 1, limit());
                t.empty = HtmlFacts::IsVoid(t.name) || (close < limit() && m_text[close - 1] == '/');
                if (!t.empty &&
                    (sameName(t.name, "script") || sameName(t.name, "style") || (m_asBrowser && isTextOnly(t.name))))
                    m_rawName = t.name;
            } else {
                m_at = at + 1;
                continue;
            }
            m_at = t.span.end;
            return t;
        }
        return std::nullopt;
    }

private:
    qsizetype limit() const { return m_text.size(); }

    // Where what is found from from on, or the limit.
    qsizetype find(QByteArrayView what, qsizetype from) const
    {
        const qsizetype at = m_text.indexOf(what, from);
        return at < 0 ? limit() : at;
    }
    // Just past what, found from from on, or the limit.
    qsizetype past(QByteArrayView what, qsizetype from) const
    {
        return std::min(find(what, from) + what.size(), limit());
    }

    QByteArrayView nameAt(qsizetype from) const
    {
        qsizetype end = from;
        while (end < limit() && isNameChar(m_text[end]))
            ++end;
        return m_text.sliced(from, end - from);
    }

    // The '>' that ends a start tag whose attributes begin at from. A quote opens a value only
    // after "=", and a server block (<%= ... %>) may stand anywhere, quotes inside it included.
    qsizetype tagEnd(qsizetype from) const
    {
        bool afterEquals = false;
        for (qsizetype p = from; p < limit();) {
            const char c = m_text[p];
            if (c == '>')
                return p;
            if (c == '<' && p + 1 < limit() && m_text[p + 1] == '%') {
                p = past("%>", p + 2);
                afterEquals = false;
            } else if ((c == '"' || c == '\'') && afterEquals) {
                p = quoteEnd(c, p + 1) + 1;
                afterEquals = false;
            } else {
                if (c == '=')
                    afterEquals = true;
                else if (!isBlank(c))
                    afterEquals = false;
                ++p;
            }
        }
        return limit();
    }

    qsizetype quoteEnd(char quote, qsizetype from) const
    {
        for (qsizetype p = from; p < limit();) {
            if (m_text[p] == quote)
                return p;
            if (m_text[p] == '<' && p + 1 < limit() && m_text[p + 1] == '%')
                p = past("%>", p + 2);
            else
                ++p;
        }
        return limit();
    }

    // The end tag of a script or style sheet, in any letter case, or the limit.
    qsizetype endTagOf(QByteArrayView name, qsizetype from) const
    {
        for (qsizetype p = find("</", from); p < limit(); p = find("</", p + 2)) {
            const qsizetype after = p + 2 + name.size();
            if (after <= limit() && sameName(m_text.sliced(p + 2, name.size()), name) &&
                (after == limit() || !isNameChar(m_text[after])))
                return p;
        }
        return limit();
    }

    QByteArrayView m_text;
    qsizetype m_at;
    qsizetype m_stop;
    bool m_asBrowser;
    QByteArrayView m_rawName; // a script or style sheet began: its contents come next
};

QList<ByteSpan> SpansOf(QByteArrayView text, qsizetype from, qsizetype to, qsizetype reach, Kind kind,
                        QByteArrayView name = {})
{
    Tokeniser tokens(text, std::max<qsizetype>(0, from - reach), to, std::min(text.size(), to + reach));
    QList<ByteSpan> spans;
    while (const auto t = tokens.next())
        if (t->kind == kind && (name.isEmpty() || sameName(t->name, name)) && t->span.end > from && t->span.start < to)
            spans.append(t->span);
    return spans;
}
} // namespace

std::optional<TagPair> MarkupScan::TagPairAt(QByteArrayView text, qsizetype caret, qsizetype reach)
{
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    const qsizetype limit = std::min(text.size(), caret + reach);
    Tokeniser tokens(text, std::max<qsizetype>(0, caret - reach), limit, limit);
    // The elements open so far. Those below depth hold the caret; an end tag that closes one of
    // them closes the elements above it too, as a browser does.
    QList<Token> open;
    qsizetype depth = -1;
    qsizetype onStartTag = -1;
    while (const auto t = tokens.next()) {
        if (depth < 0 && t->span.start >= caret)
            depth = open.size();
        const bool around = t->span.start < caret && caret < t->span.end;
        if (t->kind == Kind::StartTag) {
            if (t->empty && around)
                return std::nullopt;
            if (t->empty)
                continue;
            open.append(*t);
            if (around) {
                onStartTag = open.size() - 1;
                depth = open.size();
            }
        } else if (t->kind == Kind::EndTag) {
            qsizetype k = open.size() - 1;
            while (k >= 0 && !sameName(open[k].name, t->name))
                --k;
            if (k < 0 && around)
                return std::nullopt;
            if (k < 0)
                continue;
            if (around)
                return TagPair{open[k].span, t->span};
            if (depth >= 0 && k < depth) {
                if (onStartTag >= 0 && k != onStartTag)
                    return std::nullopt;
                return TagPair{open[k].span, t->span};
            }
            open.resize(k);
        } else if (around) {
            depth = open.size();
        }
    }
    return std::nullopt;
}

bool MarkupScan::IsBracket(char c)
{
    return QByteArrayView("()[]{}").contains(c);
}

std::optional<qsizetype> MarkupScan::BracketPartner(QByteArrayView text, QByteArrayView styles, qsizetype styled,
                                                    qsizetype at)
{
    static const QByteArrayView opening = "([{", closing = ")]}";
    if (at < 0 || at >= text.size() || !IsBracket(text[at]))
        return std::nullopt;
    const char bracket = text[at];
    const qsizetype kind = std::max(opening.indexOf(bracket), closing.indexOf(bracket));
    const bool forward = opening.contains(bracket);
    const char partner = forward ? closing[kind] : opening[kind];
    styled = std::min(styled, styles.size());
    auto counts = [&](qsizetype p) { return p >= styled || at >= styled || styles[p] == styles[at]; };
    int depth = 0;
    for (qsizetype p = at; p >= 0 && p < text.size(); p += forward ? 1 : -1) {
        if ((text[p] != bracket && text[p] != partner) || !counts(p))
            continue;
        depth += text[p] == bracket ? 1 : -1;
        if (depth == 0)
            return p;
    }
    return std::nullopt;
}

QList<ByteSpan> MarkupScan::StyleSheets(QByteArrayView text, qsizetype from, qsizetype to, qsizetype reach)
{
    return SpansOf(text, from, to, reach, Kind::RawText, "style");
}

QList<ByteSpan> MarkupScan::IncludeDirectives(QByteArrayView text, qsizetype from, qsizetype to, qsizetype reach)
{
    return SpansOf(text, from, to, reach, Kind::Directive);
}

QList<StartTag> MarkupScan::StartTags(QByteArrayView text, qsizetype to, qsizetype more)
{
    Tokeniser tokens(text, 0, text.size(), text.size(), true);
    QList<StartTag> tags;
    // Each name as written once in lower case; the tags share it.
    QHash<QByteArrayView, QByteArray> lowered;
    while (const auto t = tokens.next()) {
        if (t->kind != Kind::StartTag)
            continue;
        if (t->span.start >= to && more-- <= 0)
            break;
        auto name = lowered.constFind(t->name);
        if (name == lowered.constEnd()) {
            QByteArray lower = t->name.toByteArray().toLower();
            name = lowered.insert(t->name, lower == "image" ? QByteArray("img") : lower); // the parser renames it
        }
        tags.append({t->span, *name});
    }
    return tags;
}

QList<MarkupPiece> MarkupScan::Pieces(QByteArrayView text)
{
    Tokeniser tokens(text, 0, text.size(), text.size());
    QList<MarkupPiece> pieces;
    while (const auto t = tokens.next())
        pieces.append(*t);
    return pieces;
}
