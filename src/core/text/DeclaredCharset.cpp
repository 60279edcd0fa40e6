// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/DeclaredCharset.h"

#include <algorithm>
#include <optional>

namespace
{
// In bytes; a declaration that starts beyond them is not found.
constexpr qsizetype PrescanLength = 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Folds ASCII letters only and leaves other bytes alone, whatever the locale.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Ignores the letter case of text only, so word must be given in lower case.
bool startsWithAt(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    if (at + word.size() > text.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i)
        if (lower(text[at + i]) != word[i])
            return false;
    return true;
}

struct Attribute {
    QByteArray name, value; // the name in lower case
};

// Reads one attribute of a tag from i on; nothing at the tag's end ('>' or the end of the text).
std::optional<Attribute> nextAttribute(QByteArrayView text, qsizetype &i)
{
    while (i < text.size() && (isSpace(text[i]) || text[i] == '/'))
        ++i;
    if (i >= text.size() || text[i] == '>')
        return std::nullopt;
    // At least one character is taken before the stop characters are tested, so each call that
    // returns an attribute moves i forward and the callers' loops end.
    Attribute a;
    // The first character of a name may be '='.
    do {
        a.name += lower(text[i++]);
    } while (i < text.size() && text[i] != '=' && text[i] != '/' && text[i] != '>' && !isSpace(text[i]));
    while (i < text.size() && isSpace(text[i]))
        ++i;
    if (i >= text.size() || text[i] != '=')
        return a;
    ++i;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        const char quote = text[i++];
        while (i < text.size() && text[i] != quote)
            a.value += lower(text[i++]);
        // Steps over the closing quote. If the quote is never closed, i ends one past the text's
        // size, so callers must test it with < and not with !=.
        ++i;
    } else {
        while (i < text.size() && text[i] != '>' && !isSpace(text[i]))
            a.value += lower(text[i++]);
    }
    return a;
}

// The label after "charset" and "=" in a Content-Type value, or empty.
QByteArray charsetInContent(const QByteArray &content)
{
    // Tries each "charset" in turn until one is followed by "=". In "text/html; charset=utf-8" the
    // word is at 11 and the "=" at 18, so the label runs from 19 to the end or a semicolon.
    for (qsizetype from = 0;;) {
        const qsizetype at = content.indexOf("charset", from);
        if (at < 0)
            return {};
        qsizetype i = at + 7;
        while (i < content.size() && isSpace(content[i]))
            ++i;
        if (i >= content.size() || content[i] != '=') {
            from = at + 7;
            continue;
        }
        ++i;
        while (i < content.size() && isSpace(content[i]))
            ++i;
        if (i < content.size() && (content[i] == '"' || content[i] == '\'')) {
            const char quote = content[i];
            const qsizetype end = content.indexOf(quote, i + 1);
            // A quote that is not closed gives no label.
            return end < 0 ? QByteArray() : content.mid(i + 1, end - i - 1);
        }
        qsizetype end = i;
        while (end < content.size() && !isSpace(content[end]) && content[end] != ';')
            ++end;
        return content.mid(i, end - i);
    }
}

// The label a meta tag declares, its attributes starting at i.
QByteArray metaCharset(QByteArrayView text, qsizetype &i)
{
    // A label from content counts only if the same tag also has http-equiv="content-type". Two
    // flags hold this, because the attributes may come in either order and the decision has to
    // wait for the tag's end.
    bool gotPragma = false, needPragma = false;
    QByteArray charset;
    while (const auto a = nextAttribute(text, i)) {
        if (a->name == "http-equiv" && a->value == "content-type") {
            gotPragma = true;
        } else if (a->name == "content" && charset.isEmpty()) {
            charset = charsetInContent(a->value);
            needPragma = !charset.isEmpty();
        } else if (a->name == "charset") {
            charset = a->value;
            // A charset attribute needs no http-equiv and replaces a label already taken from
            // content.
            needPragma = false;
        }
    }
    return needPragma && !gotPragma ? QByteArray() : charset.trimmed();
}
} // namespace

// Walks the start of the page from one '<' to the next and returns the first label a meta tag
// yields, in lower case because nextAttribute folds values; empty if there is none. Each branch
// leaves i on the last character it used up, usually a '>', and the loop's ++i steps past it.
QByteArray DeclaredCharset(QByteArrayView page)
{
    const QByteArrayView text = page.first(std::min(page.size(), PrescanLength));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '<')
            continue;
        // Must come before the "<!" case, which would end a comment at the first '>' inside it and
        // read a meta tag that is commented out.
        if (startsWithAt(text, i, "<!--")) {
            // Searching from i + 2 lets the opening dashes belong to the end as well, so "<!-->"
            // is a whole comment.
            const qsizetype end = QByteArrayView(text).indexOf("-->", i + 2);
            if (end < 0)
                return {};
            i = end + 2;
        } else if (startsWithAt(text, i, "<meta") && i + 5 < text.size() &&
                   (isSpace(text[i + 5]) || text[i + 5] == '/')) {
            // The character after "<meta" has to be a space or a slash, so "<metadata" goes to the
            // next branch as an ordinary tag.
            i += 5;
            const QByteArray charset = metaCharset(text, i);
            if (!charset.isEmpty())
                return charset;
        } else if (i + 1 < text.size() &&
                   (isLetter(text[i + 1]) || (text[i + 1] == '/' && i + 2 < text.size() && isLetter(text[i + 2])))) {
            // Another tag: its attributes are passed over, so a '>' in a quoted value does not end it.
            i += 2;
            // Skips the rest of the tag's name, so that it is not read as an attribute.
            while (i < text.size() && !isSpace(text[i]) && text[i] != '>')
                ++i;
            while (nextAttribute(text, i)) {
            }
        } else if (startsWithAt(text, i, "<!") || startsWithAt(text, i, "</") || startsWithAt(text, i, "<?")) {
            // Doctypes, processing instructions and the like have no attributes to respect: the
            // first '>' ends them, quoted or not.
            const qsizetype end = QByteArrayView(text).indexOf('>', i);
            if (end < 0)
                return {};
            i = end;
        }
    }
    return {};
}
