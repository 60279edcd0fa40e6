// SPDX-License-Identifier: GPL-3.0-or-later
// A problem of a page as the Problems panel, the margin and the status bar show it: where it is
// (line and column of the document, or of an included file it names) and what it is. The markup
// and missing-file checks run in a helper process (the program started with --check-page), which
// writes its problems in the plain text ProblemsText makes and ParseProblems reads back.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

enum class ProblemSeverity { Error, Warning };

struct PageProblem {
    int line = 0;   // 1-based; 0 when the place is not known
    int column = 0; // 1-based; 0 when not known
    ProblemSeverity severity = ProblemSeverity::Warning;
    QString message;
    QString file; // an included file the problem lies in; empty for the document itself
    bool operator==(const PageProblem &) const = default;
};

// How the panel lists a problem: "line: message", with the file's name before it when the problem
// lies in an included file.
QString ProblemText(const PageProblem &problem);

// One problem a line: line, column, severity ("E" or "W"), file and message, tab-separated, the
// message last (tabs and line breaks in texts made blanks).
QByteArray ProblemsText(const QList<PageProblem> &problems);
// What ProblemsText wrote; lines that do not read as a problem are skipped.
QList<PageProblem> ParseProblems(const QByteArray &text);

// In line order (the document's own problems first, then each included file's), stable otherwise.
void SortProblems(QList<PageProblem> &problems);
