// SPDX-License-Identifier: GPL-3.0-or-later
// Which of a page's elements each start tag of its source became, for the preview that follows the
// caret and the double-click that finds the source. The browser's parser does not make one element
// per start tag: it adds html, head, body, tbody, tr and colgroup where the source leaves them out,
// drops a second body, moves misplaced table contents, copies formatting elements that are closed
// out of order, and page scripts add elements of their own. The source's start tags (MarkupScan)
// and the page's elements in document order are matched by name: runs that agree are matched,
// elements only one side has are passed over. A tag whose element is not found is given none;
// callers then take the nearest matched one before it, so nothing is ever further off than that.
// The page's side (asking the engine for its elements) lives in the editor's PreviewFollower.
#pragma once

#include "core/html/MarkupScan.h"

#include <QByteArrayView>
#include <QList>

namespace ElementMatch
{
// For each source start tag's name, the index of the page element made of it, or -1. Names are in
// lower case; the indices rise with the source's order.
QList<qsizetype> Match(const QList<QByteArrayView> &source, const QList<QByteArrayView> &page);

// The page element for source tag sourceIndex: its own, or that of the nearest matched tag before
// it; -1 when none is.
qsizetype PageElementOf(const QList<qsizetype> &matches, qsizetype sourceIndex);
// The source tag of page element pageIndex: the tag matched with it, or the one matched with the
// nearest matched element before it; -1 when none is.
qsizetype SourceTagOf(const QList<qsizetype> &matches, qsizetype pageIndex);

// The start tag that holds or precedes the caret (a caret just before "<" counts as in the tag),
// as an index into tags; -1 when the caret comes before every tag.
qsizetype TagAtCaret(const QList<StartTag> &tags, qsizetype caret);

// The names of the tags, viewing the tags' own bytes.
QList<QByteArrayView> NamesOf(const QList<StartTag> &tags);
// Names as a page lists them, separated by single spaces.
QList<QByteArrayView> SplitNames(QByteArrayView names);
} // namespace ElementMatch
