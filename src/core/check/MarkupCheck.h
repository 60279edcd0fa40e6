// SPDX-License-Identifier: GPL-3.0-or-later
// The markup check: HTML Tidy's library, in its HTML5 mode, reports what a browser would repair or
// what breaks the page (unclosed and stray tags, misnesting, duplicate ids, malformed attributes,
// unknown elements), and nothing that is only dated or a matter of style (a missing DOCTYPE,
// presentational attributes and elements, <embed>, <applet>, <bgsound>), so the markup the
// program's own dialogs write is never flagged. Server blocks, JSP actions and custom tags are
// blanked out before the check. The editor runs this in a helper process (ProblemChecker), never
// in its own: a page that crashes or hangs the library must not take the editor with it.
#pragma once

#include "core/check/PageProblems.h"

#include <QByteArray>
#include <QString>

// The text with every server block ("<% %>", "<%-- --%>", "<!--# -->") and every tag whose name
// has a prefix or a hyphen ("<jsp:include>", "</c:out>", "<my-widget>") made blanks, line breaks
// kept, so what is left is checked with the lines and columns of the page.
QByteArray MaskServerMarkup(const QByteArray &utf8);

// The page's markup problems, in line order. The text is UTF-8.
QList<PageProblem> CheckMarkup(const QByteArray &utf8);
