// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/MarkupContext.h"

#include "core/html/HtmlFacts.h"
#include "core/html/MarkupScan.h"

#include <algorithm>
#include <optional>

namespace
{
using Kind = MarkupContext::Offer::Kind;
using PieceKind = MarkupPiece::Kind;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '-' ||
           c == '_' || c == '.';
}

bool same(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool startsWith(QByteArrayView name, QByteArrayView typed)
{
    return name.size() >= typed.size() && same(name.first(typed.size()), typed);
}

// Where the caret stands inside a tag-like piece (a start tag, an include directive, a JSP
// directive), read from where its name begins to the caret.
struct TagTail {
    enum class State { Name, Blank, AttributeName, AfterName, AfterEquals, Quoted, Unquoted, Code, Slash, Ended };
    State state = State::Name;
    QByteArrayView name;
    QByteArrayView attribute;         // the attribute being written or whose value is
    qsizetype valueStart = 0;         // where the value being written begins
    QList<QByteArrayView> attributes; // those written before it
};

// closesOnGreater: a ">" ends the piece (a start tag; directives end otherwise). A quote opens a
// value only after "=", and a server block (<%= ... %>) may stand anywhere, as the scans read them.
TagTail ReadTag(QByteArrayView text, qsizetype nameStart, bool closesOnGreater)
{
    using State = TagTail::State;
    TagTail t;
    qsizetype p = nameStart;
    while (p < text.size() && isNameChar(text[p]))
        ++p;
    t.name = text.sliced(nameStart, p - nameStart);
    if (p == text.size())
        return t;
    t.state = State::Blank;
    char quote = 0;
    qsizetype attributeStart = 0;
    auto endAttribute = [&] {
        t.attribute = text.sliced(attributeStart, p - attributeStart);
        t.attributes.append(t.attribute);
    };
    while (p < text.size()) {
        const char c = text[p];
        if (c == '<' && p + 1 < text.size() && text[p + 1] == '%') {
            const qsizetype end = text.indexOf("%>", p + 2);
            if (end < 0) {
                t.state = State::Code;
                return t;
            }
            p = end + 2;
            continue;
        }
        if (t.state == State::Quoted) {
            if (c == quote)
                t.state = State::Blank;
            ++p;
            continue;
        }
        if (c == '>' && closesOnGreater) {
            if (t.state == State::AttributeName)
                endAttribute();
            t.state = State::Ended;
            return t;
        }
        if (isBlank(c)) {
            if (t.state == State::AttributeName) {
                endAttribute();
                t.state = State::AfterName;
            } else if (t.state != State::AfterEquals && t.state != State::AfterName) {
                t.state = State::Blank;
            }
        } else if (c == '=') {
            if (t.state == State::AttributeName)
                endAttribute();
            if (t.state == State::AttributeName || t.state == State::AfterName)
                t.state = State::AfterEquals;
        } else if ((c == '"' || c == '\'') && t.state == State::AfterEquals) {
            t.state = State::Quoted;
            quote = c;
            t.valueStart = p + 1;
        } else if (c == '/' && t.state != State::Unquoted && t.state != State::AfterEquals) {
            if (t.state == State::AttributeName)
                endAttribute();
            t.state = State::Slash;
        } else if (t.state == State::AfterEquals) {
            t.state = State::Unquoted;
            t.valueStart = p;
        } else if (t.state == State::Blank || t.state == State::AfterName || t.state == State::Slash) {
            t.state = State::AttributeName;
            attributeStart = p;
        }
        ++p;
    }
    if (t.state == State::AttributeName)
        t.attribute = text.sliced(attributeStart);
    return t;
}

bool Finished(const MarkupPiece &piece, QByteArrayView text)
{
    if (piece.span.end < text.size())
        return true;
    const QByteArrayView whole = text.sliced(piece.span.start);
    switch (piece.kind) {
    case PieceKind::StartTag:
        return ReadTag(text, piece.span.start + 1, true).state == TagTail::State::Ended;
    case PieceKind::EndTag:
        return whole.endsWith('>');
    case PieceKind::Comment:
    case PieceKind::Directive:
        return whole.size() >= 7 && whole.endsWith("-->");
    case PieceKind::Other:
        return whole.startsWith("<%") ? whole.size() >= 4 && whole.endsWith("%>")
                                      : whole.size() >= 3 && whole.endsWith('>');
    case PieceKind::RawText:
        return false;
    }
    return true;
}

// An element open at the caret: its name as written, and where its start tag begins.
struct Opened {
    QByteArrayView name;
    qsizetype at = 0;
};

QByteArrayView NameOf(const Opened &e)
{
    return e.name;
}
QByteArrayView NameOf(const QByteArray &name)
{
    return name;
}

// Opens an element: first the open elements its start tag ends without end tags, as a browser's
// parser ends them.
template <typename Element> void Open(QList<Element> &open, QByteArrayView incoming, Element element)
{
    for (bool again = true; again;) {
        again = false;
        for (qsizetype k = open.size() - 1; k >= 0; --k) {
            if (HtmlFacts::EndsImplicitly(NameOf(open[k]), incoming)) {
                open.resize(k);
                again = true;
                break;
            }
            if (HtmlFacts::StopsSearch(NameOf(open[k]), incoming))
                break;
        }
    }
    open.append(std::move(element));
}

template <typename Element> void Close(QList<Element> &open, QByteArrayView name)
{
    for (qsizetype k = open.size() - 1; k >= 0; --k) {
        if (same(NameOf(open[k]), name)) {
            open.resize(k);
            return;
        }
    }
}

// The text before the caret as a browser reads it.
struct Reading {
    QList<Opened> open;                // the elements open at the caret
    std::optional<MarkupPiece> around; // the piece the caret stands in, unfinished
    std::optional<MarkupPiece> last;   // the last piece, finished
    QByteArrayView raw;                // the script or style sheet whose text holds the caret
    qsizetype textFrom = 0;            // where the text after the last piece begins
};

Reading Read(QByteArrayView text)
{
    Reading r;
    const QList<MarkupPiece> pieces = MarkupScan::Pieces(text);
    for (const MarkupPiece &piece : pieces) {
        if (piece.span.end >= text.size() && !Finished(piece, text)) {
            if (piece.kind == PieceKind::RawText)
                r.raw = piece.name;
            else
                r.around = piece;
            return r;
        }
        r.last = piece;
        r.textFrom = piece.span.end;
        if (piece.kind == PieceKind::StartTag && !piece.empty) {
            Open(r.open, piece.name, Opened{piece.name, piece.span.start});
            if (piece.span.end == text.size() && (same(piece.name, "script") || same(piece.name, "style")))
                r.raw = piece.name;
        } else if (piece.kind == PieceKind::EndTag) {
            Close(r.open, piece.name);
        }
    }
    return r;
}

QByteArray Lower(QByteArrayView name)
{
    return name.toByteArray().toLower();
}

// The names that begin with typed, each once, in order: those in the letter case typed first
// ("&Eac" offers Eacute before eacute), then those in another.
QList<QByteArray> Matching(const QList<QByteArrayView> &names, QByteArrayView typed)
{
    QList<QByteArray> result;
    for (const bool exact : {true, false}) {
        for (QByteArrayView name : names) {
            if (!startsWith(name, typed) || name.startsWith(typed) != exact)
                continue;
            const QByteArray n = name.toByteArray();
            if (!result.contains(n))
                result.append(n);
        }
    }
    return result;
}

// The elements offered where the open elements are these: the children fixed for the innermost
// (or, when it fixes none, for the one around it: li in ul after an unclosed li), then the rest.
QList<QByteArrayView> ElementsIn(const QList<Opened> &open)
{
    QList<QByteArrayView> names;
    for (qsizetype k = open.size() - 1; k >= 0 && k >= open.size() - 2 && names.isEmpty(); --k)
        names = HtmlFacts::ChildrenOf(open[k].name);
    return names + HtmlFacts::ElementNames();
}

QList<QByteArrayView> EntityNames()
{
    QList<QByteArrayView> names;
    for (const HtmlFacts::Entity &e : HtmlFacts::Entities())
        names.append(e.name);
    return names;
}

// The word of a value being written: the whole value, or its last word for lists of words.
QByteArrayView WordOf(QByteArrayView value, QByteArrayView attribute)
{
    if (!HtmlFacts::TakesWordList(attribute))
        return value;
    qsizetype start = value.size();
    while (start > 0 && !isBlank(value[start - 1]))
        --start;
    return value.sliced(start);
}

MarkupContext::Offer Make(Kind kind, QByteArrayView typed, const QList<QByteArrayView> &names)
{
    MarkupContext::Offer offer;
    offer.kind = kind;
    offer.typed = typed.toByteArray();
    offer.names = Matching(names, typed);
    return offer;
}

// The entity being written at the end of text (of the page or of an attribute's value): "&" and
// the letters of its name so far.
std::optional<MarkupContext::Offer> EntityAtEnd(QByteArrayView text)
{
    qsizetype start = text.size();
    while (start > 0 && isNameChar(text[start - 1]) && text[start - 1] != ':' && text[start - 1] != '.')
        --start;
    if (start > 0 && text[start - 1] == '&')
        return Make(Kind::Entities, text.sliced(start), EntityNames());
    return std::nullopt;
}

// The address being written at the end of a style sheet's text (a <style> element's or a style
// attribute's): what follows "url(" and its quote, when the address is not finished.
std::optional<MarkupContext::Offer> UrlAtEnd(QByteArrayView text)
{
    const qsizetype url = text.lastIndexOf("url(");
    if (url < 0)
        return std::nullopt;
    qsizetype from = url + 4;
    while (from < text.size() && isBlank(text[from]))
        ++from;
    char quote = 0;
    if (from < text.size() && (text[from] == '"' || text[from] == '\''))
        quote = text[from++];
    const QByteArrayView address = text.sliced(from);
    for (char c : address)
        if (c == ')' || c == '"' || c == '\'' || c == quote || isBlank(c))
            return std::nullopt;
    MarkupContext::Offer offer;
    offer.kind = Kind::Files;
    offer.typed = address.toByteArray();
    offer.attribute = "url";
    return offer;
}

// Past the name of a tag or directive: its attributes (less those written), or the values or the
// files of the attribute whose quoted value holds the caret.
MarkupContext::Offer PastName(QByteArrayView text, const TagTail &tail, Kind attributesKind,
                              QList<QByteArrayView> attributes, Kind valuesKind, const QList<QByteArrayView> &values)
{
    using State = TagTail::State;
    MarkupContext::Offer offer;
    switch (tail.state) {
    case State::Blank:
    case State::AfterName:
    case State::AttributeName:
        attributes.removeIf([&](QByteArrayView name) {
            return std::any_of(tail.attributes.begin(), tail.attributes.end(),
                               [&](QByteArrayView written) { return same(written, name); });
        });
        return Make(attributesKind, tail.state == State::AttributeName ? tail.attribute : QByteArrayView(), attributes);
    case State::Quoted: {
        const QByteArrayView value = text.sliced(tail.valueStart);
        if (HtmlFacts::NamesAFile(tail.attribute))
            offer = Make(Kind::Files, value, {});
        else if (!values.isEmpty())
            offer = Make(valuesKind, WordOf(value, tail.attribute), values);
        offer.attribute = tail.attribute.toByteArray();
        return offer;
    }
    default:
        return {};
    }
}

MarkupContext::Offer InStartTag(QByteArrayView text, const MarkupPiece &piece, const QList<Opened> &open)
{
    const TagTail tail = ReadTag(text, piece.span.start + 1, true);
    const bool jsp = tail.name.startsWith("jsp:");
    if (tail.state == TagTail::State::Name)
        return jsp ? Make(Kind::JspActions, tail.name.sliced(4), HtmlFacts::JspActions())
                   : Make(Kind::Elements, tail.name, ElementsIn(open));
    const QByteArray element = jsp ? tail.name.toByteArray() : Lower(tail.name);
    // A value holds references as text does ("a?x=1&amp;y=2").
    if (!jsp && (tail.state == TagTail::State::Quoted || tail.state == TagTail::State::Unquoted)) {
        if (std::optional<MarkupContext::Offer> entity = EntityAtEnd(text.sliced(tail.valueStart))) {
            entity->element = element;
            entity->attribute = Lower(tail.attribute);
            return *entity;
        }
    }
    if (!jsp && tail.state == TagTail::State::Quoted && same(tail.attribute, "style")) {
        std::optional<MarkupContext::Offer> url = UrlAtEnd(text.sliced(tail.valueStart));
        if (!url)
            return {};
        url->element = element;
        return *url;
    }
    MarkupContext::Offer offer = PastName(text, tail, Kind::Attributes, HtmlFacts::AttributesOf(element), Kind::Values,
                                          HtmlFacts::ValuesOf(element, tail.attribute));
    offer.element = element;
    if (!jsp)
        offer.attribute = offer.attribute.toLower();
    return offer;
}

// Inside "<%@ ..." (kind "jsp") or "<!--#..." ("ssi") from where the directive's name may begin.
MarkupContext::Offer InDirective(QByteArrayView text, qsizetype from, QByteArrayView kind)
{
    while (from < text.size() && isBlank(text[from]))
        ++from;
    const TagTail tail = ReadTag(text, from, false);
    if (tail.state == TagTail::State::Name)
        return Make(kind == "jsp" ? Kind::JspDirectives : Kind::SsiDirectives, tail.name,
                    kind == "jsp" ? HtmlFacts::JspDirectives() : HtmlFacts::SsiDirectives());
    MarkupContext::Offer offer =
        PastName(text, tail, Kind::DirectiveAttributes, HtmlFacts::DirectiveAttributes(kind, tail.name),
                 Kind::DirectiveValues, HtmlFacts::DirectiveValues(kind, tail.name, tail.attribute));
    offer.element = tail.name.toByteArray();
    // The server takes an include's file="" only below the page's folder: no "/" path, no "..".
    if (kind == "ssi" && offer.kind == Kind::Files && same(tail.attribute, "file") &&
        (offer.typed.startsWith('/') || offer.typed.contains("..")))
        return {};
    return offer;
}
} // namespace

bool MarkupContext::Offer::followsTagCase() const
{
    return (kind == Kind::Elements || kind == Kind::Attributes) && !element.startsWith("jsp:");
}

MarkupContext::Offer MarkupContext::OfferAt(QByteArrayView before)
{
    const Reading r = Read(before);
    if (r.around) {
        const MarkupPiece &piece = *r.around;
        const QByteArrayView whole = before.sliced(piece.span.start);
        if (piece.kind == PieceKind::StartTag)
            return InStartTag(before, piece, r.open);
        if (piece.kind == PieceKind::Directive)
            return InDirective(before, piece.span.start + 5, "ssi");
        if (piece.kind == PieceKind::Other && whole.startsWith("<%@"))
            return InDirective(before, piece.span.start + 3, "jsp");
        return {};
    }
    if (!r.raw.isEmpty()) {
        if (!same(r.raw, "style"))
            return {};
        std::optional<Offer> url = UrlAtEnd(before.sliced(r.textFrom));
        if (url)
            url->element = "style";
        return url.value_or(Offer());
    }
    const QByteArrayView text = before.sliced(r.textFrom);
    if (text.endsWith('<'))
        return Make(Kind::Elements, {}, ElementsIn(r.open));
    return EntityAtEnd(text).value_or(Offer());
}

QByteArray MarkupContext::OpenedBy(QByteArrayView before)
{
    if (!before.endsWith('>'))
        return {};
    const Reading r = Read(before);
    if (r.around || !r.last || r.last->kind != PieceKind::StartTag || r.last->empty ||
        r.last->span.end != before.size())
        return {};
    return r.last->name.toByteArray();
}

MarkupContext::EndTagStart MarkupContext::EndTagCompletion(QByteArrayView before)
{
    if (!before.endsWith("</"))
        return {};
    const Reading r = Read(before);
    if (r.around)
        return {};
    if (!r.raw.isEmpty())
        return {r.raw.toByteArray() + '>', -1};
    if (r.open.isEmpty())
        return {};
    return {r.open.last().name.toByteArray() + '>', r.open.last().at};
}

void MarkupContext::OpenElement(QList<QByteArray> &open, QByteArrayView incoming)
{
    Open(open, incoming, incoming.toByteArray());
}

void MarkupContext::CloseElement(QList<QByteArray> &open, QByteArrayView name)
{
    Close(open, name);
}

MarkupContext::LineStart MarkupContext::NewLineAt(QByteArrayView lineBefore, QByteArrayView restOfLine,
                                                  const IndentUnit &unit)
{
    LineStart start;
    qsizetype indent = 0;
    while (indent < lineBefore.size() && (lineBefore[indent] == ' ' || lineBefore[indent] == '\t'))
        ++indent;
    start.indent = lineBefore.first(indent).toByteArray();
    QByteArrayView line = lineBefore;
    while (!line.isEmpty() && isBlank(line.back()))
        line.chop(1);
    if (!line.endsWith('>'))
        return start;
    const Reading r = Read(line);
    if (r.around || !r.raw.isEmpty() || !r.last || r.last->kind != PieceKind::StartTag || r.last->empty ||
        r.last->span.end != line.size())
        return start;
    const QByteArrayView name = r.last->name;
    const QByteArray first = start.indent;
    // The page's outer elements hold their contents at their own indentation.
    if (!same(name, "html") && !same(name, "head") && !same(name, "body"))
        start.indent = IndentDeeper(first, unit);
    qsizetype rest = 0;
    while (rest < restOfLine.size() && isBlank(restOfLine[rest]))
        ++rest;
    const QByteArrayView end = restOfLine.sliced(rest);
    const qsizetype after = 2 + name.size();
    if (end.startsWith("</") && end.size() > after && same(end.sliced(2, name.size()), name) && end[after] == '>')
        start.after = "\r\n" + first;
    return start;
}
