// SPDX-License-Identifier: GPL-3.0-or-later
// The page's problems as the text box shows them: a mark in the symbol margin on each problem's
// line (error or warning) and a squiggle under the text at its column, where the column is known.
// Problems of included files are not marked here. The pair marks and overlays are MarkupMarks'.
#pragma once

#include "core/check/PageProblems.h"

#include <QList>

class TextBox;

class ProblemMarks
{
public:
    explicit ProblemMarks(TextBox *box);

    // Marks exactly these problems (the document's own), replacing the marks there were.
    void show(const QList<PageProblem> &problems);
    // The byte position a problem of the document stands at: its line's start, its column's
    // character on it when known (clamped to the line).
    static int bytePosition(const TextBox *box, const PageProblem &problem);

private:
    void clear();

    TextBox *m_box;
    bool m_marked = false;
};
