// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor knows of the markup language while the user types: the elements (void or not,
// which children they take where that is fixed, which end them without an end tag), their
// attributes and the fixed sets of values, the named character references, and the directives of
// JSP and server-side include pages. Facts only, as data; MarkupContext reads the page before the
// caret and decides what of this to offer. Names are in lower case here (the JSP ones as JSP
// spells them); the tag case of Options is applied where they are written.
#pragma once

#include <QByteArrayView>
#include <QList>

namespace HtmlFacts
{
// Every element name offered: those of the current language first, then the older ones Tagsmith's
// own dialogs and older pages write (applet, bgsound, font...).
const QList<QByteArrayView> &ElementNames();
// Void elements have no end tag (br, img, input...), older ones included (bgsound, param...).
bool IsVoid(QByteArrayView name);

// The children a parent takes first (li in ul, tr in table, option in select); empty when any
// flow of elements may stand in it.
QList<QByteArrayView> ChildrenOf(QByteArrayView parent);

// Whether a start tag of incoming ends an open element without its end tag (a new li ends the li
// before it, a div ends an open p). StopsSearch: incoming looks no further down the open elements
// than this one (a li never ends a li outside its own list).
bool EndsImplicitly(QByteArrayView open, QByteArrayView incoming);
bool StopsSearch(QByteArrayView open, QByteArrayView incoming);

// The attributes of an element in the order offered: its own, the global ones, then the older ones
// it has had. Unknown elements have the global ones.
QList<QByteArrayView> AttributesOf(QByteArrayView element);
// An attribute that stands alone, without a value (checked, disabled...).
bool IsBoolean(QByteArrayView element, QByteArrayView attribute);
// The fixed values of the attribute on the element; empty when the value is free.
QList<QByteArrayView> ValuesOf(QByteArrayView element, QByteArrayView attribute);
// An attribute whose value names a file (href, src, action, an include's file and virtual, the page
// of a JSP include).
bool NamesAFile(QByteArrayView attribute);
// Attributes whose value is a list of words separated by blanks (rel, class, sandbox...).
bool TakesWordList(QByteArrayView attribute);

struct Entity {
    QByteArrayView name; // without "&" and ";"
    char32_t code = 0;   // the character it stands for
};
// The named character references offered, the ones written most first.
const QList<Entity> &Entities();

// Server pages. JSP directives (<%@ page ...) with their attributes, the standard actions after
// "<jsp:" (as element names "jsp:include", whose attributes AttributesOf gives), and the include
// directives after "<!--#" with theirs.
QList<QByteArrayView> JspDirectives();
QList<QByteArrayView> JspActions(); // without the "jsp:" prefix
QList<QByteArrayView> SsiDirectives();
// The attributes of a directive; "jsp" or "ssi" says which kind.
QList<QByteArrayView> DirectiveAttributes(QByteArrayView kind, QByteArrayView directive);
// The fixed values of a directive's attribute; empty when free.
QList<QByteArrayView> DirectiveValues(QByteArrayView kind, QByteArrayView directive, QByteArrayView attribute);
} // namespace HtmlFacts
