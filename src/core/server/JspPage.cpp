// SPDX-License-Identifier: GPL-3.0-or-later
// JSP and ASP pages as a browser should see them without a server: includes put in place, code
// hidden, and each expression shown as a small tinted marker where it would print text (in text
// content only: in a tag, a script, a style sheet or a title it would only break what it sits in).
// Custom tags stay. The SSI rules are SsiPage's; reading files is ServerFiles'.
#include "core/server/JspPage.h"

#include "core/server/SsiExpression.h"

#include <QDir>
#include <QRegularExpression>

#include <array>
#include <string_view>

namespace
{
const QByteArray MarkerStart = ServerPageMarkerStart;
const QByteArray MarkerEnd = ServerPageMarkerEnd;

// The bytes that may change anything, in text (and raw text) and inside a tag; the scan passes over
// all others at once.
constexpr std::array<bool, 256> Stops(const char *bytes)
{
    std::array<bool, 256> stops{};
    for (const char *b = bytes; *b; ++b)
        stops[static_cast<unsigned char>(*b)] = true;
    return stops;
}
constexpr std::array<bool, 256> TextStops = Stops("<$#\\");
constexpr std::array<bool, 256> TagStops = Stops("<$#\\\"'>");

// The elements whose text a marker would break.
const char *const RawElements[] = {"script", "style", "title"};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char At(const QByteArray &s, qsizetype i)
{
    return i < s.size() ? s[i] : '\0';
}

bool StartsWithNoCase(const QByteArray &s, qsizetype at, const char *word)
{
    // The first letter alone rules out nearly every tag, cheaper than the whole comparison.
    if (at >= s.size() || (s[at] | 0x20) != (word[0] | 0x20))
        return false;
    const qsizetype n = qsizetype(std::strlen(word));
    return at + n <= s.size() && qstrnicmp(s.constData() + at, word, n) == 0;
}

// The value of attribute name in a tag or directive's text.
std::optional<QByteArray> Attribute(const QByteArray &text, const char *name)
{
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*([\"'])(.*?)\\1").arg(QLatin1String(name)),
                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(2).toLatin1();
}

// Where a tag that starts at `from` ends (just past its ">"), quotes respected; the text's end
// when it never does.
qsizetype TagEnd(const QByteArray &s, qsizetype from)
{
    char quote = '\0';
    for (qsizetype i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (quote)
            quote = c == quote ? '\0' : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return i + 1;
    }
    return s.size();
}

struct JspScan {
    ServerPageRun &run;
    const ServerSource &source;
    bool asp;
    enum class Mode { Text, Tag, Raw } mode = Mode::Text;
    const char *rawElement = nullptr; // the element whose text is being read, in Raw mode
    const char *nextRaw = nullptr;    // the element the tag being read opens, if its text is raw
    char quote = '\0';                // of the attribute value being read, in Tag mode
    qsizetype copied = 0;             // the source is in the output up to here
    qsizetype brace = -1;             // the next "}" at or after the last place asked for

    // Where an EL expression that starts at `from` ("${") ends, past its "}"; -1 when it never
    // does. The "}" found is kept, so a page full of unclosed "${" is still read once.
    qsizetype expressionEnd(qsizetype from)
    {
        if (brace != -2 && brace < from + 2)
            brace = source.text.indexOf('}', from + 2);
        if (brace < 0) {
            brace = -2; // none to the end of the text
            return -1;
        }
        return brace + 1;
    }

    void flush(qsizetype to)
    {
        run.out.copy(source.text, copied, to - copied, source.label);
        copied = to;
    }

    // Drops [from, to) of the source, or puts a marker showing it when in text content.
    void hide(qsizetype from, qsizetype to, bool marker)
    {
        flush(from);
        if (marker && mode == Mode::Text) {
            // An expression shows as what it computes, <%= and %> left out; EL as it is written.
            QByteArray shown = source.text.mid(from, to - from);
            if (shown.startsWith("<%="))
                shown = shown.sliced(3, shown.size() - 3 - (shown.endsWith("%>") ? 2 : 0)).trimmed();
            run.out.write(MarkerStart + SsiEscapeHtml(shown) + MarkerEnd, source.label, from);
        }
        copied = to;
    }

    // The file a JSP path names: from the web application's root when it starts with "/".
    void include(qsizetype at, const std::optional<QByteArray> &value, bool always)
    {
        bool done = false;
        if (value && !value->isEmpty()) {
            const QString name =
                QString::fromUtf8(value->left(value->indexOf('?') < 0 ? value->size() : value->indexOf('?')));
            const QString path = QDir::cleanPath((name.startsWith(QLatin1Char('/')) ? run.webAppRoot : source.folder) +
                                                 QLatin1Char('/') + name);
            const ServerPageKind kind = ServerPageKindOf(path, true, false);
            const bool jsp = always || kind == ServerPageKind::Jsp;
            done = run.include(path, run.files.root(),
                               jsp ? (asp ? ServerPageKind::Asp : ServerPageKind::Jsp) : ServerPageKind::None);
        }
        if (!done) {
            run.failedIncludes.append({source.label, at, value.value_or(QByteArray())});
            run.out.write(ServerPageErrorText, source.label, at);
        }
    }

    // <% ... %> in all its forms, at i.
    qsizetype code(qsizetype i)
    {
        const QByteArray &s = source.text;
        if (!asp && s.mid(i, 4) == "<%--") {
            const qsizetype end = s.indexOf("--%>", i + 4);
            hide(i, end < 0 ? s.size() : end + 4, false);
            return copied;
        }
        const qsizetype close = s.indexOf("%>", i + 2);
        const qsizetype end = close < 0 ? s.size() : close + 2;
        const char kind = i + 2 < s.size() ? s[i + 2] : '\0';
        hide(i, end, kind == '=');
        if (kind == '@' && !asp && QByteArray(s.constData() + i + 3, end - i - 3).trimmed().startsWith("include"))
            include(i, Attribute(s.mid(i, end - i), "file"), true);
        return end;
    }

    // A <jsp:...> or </jsp:...> tag at i: gone, or for jsp:include the page it names.
    qsizetype action(qsizetype i)
    {
        const QByteArray &s = source.text;
        const qsizetype end = TagEnd(s, i);
        hide(i, end, false);
        if (StartsWithNoCase(s, i, "<jsp:include") && !IsLetter(At(s, i + 12)))
            include(i, Attribute(s.mid(i, end - i), "page"), false);
        return end;
    }

    // Follows the markup around a byte that is not the start of code.
    void markup(qsizetype i)
    {
        const QByteArray &s = source.text;
        const char c = s[i];
        switch (mode) {
        case Mode::Text:
            if (c == '<' && i + 1 < s.size() && (IsLetter(s[i + 1]) || s[i + 1] == '/')) {
                mode = Mode::Tag;
                nextRaw = nullptr;
                for (const char *name : RawElements)
                    if (StartsWithNoCase(s, i + 1, name) && !IsLetter(At(s, i + 1 + qsizetype(std::strlen(name)))))
                        nextRaw = name;
            }
            break;
        case Mode::Tag:
            if (quote)
                quote = c == quote ? '\0' : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                mode = nextRaw ? Mode::Raw : Mode::Text, rawElement = nextRaw;
            break;
        case Mode::Raw:
            if (c == '<' && At(s, i + 1) == '/' && StartsWithNoCase(s, i + 2, rawElement)) {
                mode = Mode::Tag;
                nextRaw = nullptr;
            }
            break;
        }
    }

    void run_()
    {
        const QByteArray &s = source.text;
        const qsizetype n = s.size();
        for (qsizetype i = 0; i < n;) {
            const std::array<bool, 256> &stops = mode == Mode::Tag ? TagStops : TextStops;
            while (i < n && !stops[static_cast<unsigned char>(s[i])])
                ++i;
            if (i >= n)
                break;
            const char c = s[i];
            const char next = i + 1 < n ? s[i + 1] : '\0';
            if (c == '<' && next == '%') {
                i = code(i);
            } else if (!asp && c == '<' &&
                       (StartsWithNoCase(s, i + 1, "jsp:") || StartsWithNoCase(s, i + 1, "/jsp:"))) {
                i = action(i);
            } else if (!asp && (c == '$' || c == '#') && next == '{' && (i == 0 || s[i - 1] != '\\') &&
                       expressionEnd(i) > 0) {
                const qsizetype end = expressionEnd(i);
                hide(i, end, true);
                i = end;
            } else if (!asp && c == '\\' && (next == '$' || next == '#') && i + 2 < n && s[i + 2] == '{') {
                hide(i, i + 1, false); // an escaped "${" prints as it is, without its backslash
                ++i;
            } else {
                markup(i);
                ++i;
            }
        }
        flush(n);
    }
};
} // namespace

void ProcessJsp(ServerPageRun &run, const ServerSource &source, bool asp)
{
    JspScan scan{run, source, asp};
    scan.run_();
}
