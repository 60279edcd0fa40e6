// SPDX-License-Identifier: GPL-3.0-or-later
// Where the caret stands in the markup, read from the text before it, and what the editor offers
// or writes there: element names after "<", a start tag's attributes, an attribute's fixed values
// or files (a style sheet's url( too), entity names after "&", the directives of server pages, the end tag that goes
// with a start tag just typed or with "</", and the indentation of a new line. The facts come from HtmlFacts; the
// editor's MarkupCompletion shows the lists and writes the text. Callers hand in the text before the caret within Reach
// bytes (never the whole of a large page), as UTF-8 or any encoding where markup characters are single ASCII bytes.
#pragma once

#include "core/text/Indentation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace MarkupContext
{
// How far before the caret the context is read.
constexpr qsizetype Reach = 128 << 10;

struct Offer {
    enum class Kind {
        None,
        Elements,            // after "<" and inside the name
        Attributes,          // inside a start tag after a blank
        Values,              // inside the quotes of an attribute with fixed values
        Files,               // inside the quotes of an attribute that names a file
        Entities,            // after "&" in text
        JspDirectives,       // after "<%@"
        JspActions,          // after "<jsp:"
        SsiDirectives,       // after "<!--#"
        DirectiveAttributes, // inside a JSP or include directive after its name and a blank
        DirectiveValues,     // inside the quotes of a directive's attribute with fixed values
    };
    Kind kind = Kind::None;
    QByteArray typed;     // what stands between the start of the name (or value, or word) and the caret
    QByteArray element;   // the element or directive the offer belongs to, in lower case ("jsp:..." as written)
    QByteArray attribute; // the attribute whose value is offered
    // The names offered in order, those that begin with typed in any letter case (the whole set when
    // typed is empty); none for Files and Entities, which the editor lists itself.
    QList<QByteArray> names;
    // Names that take Options' tag case when written: HTML elements and their attributes.
    bool followsTagCase() const;
};

// What to offer with the caret at the end of before.
Offer OfferAt(QByteArrayView before);

// The element the ">" at the end of before has just opened by closing its start tag, its name as
// written in it ("Section"); empty for void elements, "/>" and a ">" that closes no start tag.
// Whether its end tag is written is EndTagBalance's to say.
QByteArray OpenedBy(QByteArrayView before);

// What completes the "</" at the end of before: the name of the element still open there as a
// browser's parser sees it (implied ends applied), as written in its start tag, and ">"; the
// script or style sheet whose text holds the caret; empty where nothing is open or "</" is not
// the start of an end tag (in a comment, a tag, a server block). startTag: where in before the
// start tag of that element begins (-1 for a script or style sheet's text).
struct EndTagStart {
    QByteArray text;
    qsizetype startTag = -1;
};
EndTagStart EndTagCompletion(QByteArrayView before);

// The open elements as a browser's parser keeps them, innermost last: a start tag of incoming
// first ends those it ends without end tags; an end tag closes the innermost of its name and all
// inside it.
void OpenElement(QList<QByteArray> &open, QByteArrayView incoming);
void CloseElement(QList<QByteArray> &open, QByteArrayView name);

// The text Enter adds around the caret: the indentation of the line it left (lineBefore, the text
// of that line before the break), and one unit more (IndentDeeper) when that line ends with a
// start tag it leaves open. When the line's end tag came right after the caret (restOfLine), it
// goes to a line of its own at the first indentation: after holds what to write after the caret
// for that.
struct LineStart {
    QByteArray indent;
    QByteArray after;
    bool operator==(const LineStart &) const = default;
};
LineStart NewLineAt(QByteArrayView lineBefore, QByteArrayView restOfLine, const IndentUnit &unit = {});
} // namespace MarkupContext
