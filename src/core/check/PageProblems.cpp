// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/PageProblems.h"

#include <QFileInfo>

#include <algorithm>

namespace
{
// Turns problems into the panel's text and into tab-separated lines, reads those lines back and
// puts problems in order. This method blanks the tabs and line breaks in file names and messages,
// so each problem stays one line of exactly five fields, the count ParseProblems relies on.
QByteArray field(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text.toUtf8();
}
} // namespace

QString ProblemText(const PageProblem &problem)
{
    const QString where = problem.file.isEmpty()
                              ? QString::number(problem.line)
                              : QFileInfo(problem.file).fileName() + QLatin1Char(' ') + QString::number(problem.line);
    return where + QStringLiteral(": ") + problem.message;
}

QByteArray ProblemsText(const QList<PageProblem> &problems)
{
    QByteArray text;
    for (const PageProblem &p : problems) {
        // An empty file name still gets its tab, so a problem of the document itself also has five
        // fields.
        text += QByteArray::number(p.line) + '\t' + QByteArray::number(p.column) + '\t' +
                (p.severity == ProblemSeverity::Error ? "E" : "W") + '\t' + field(p.file) + '\t' + field(p.message) +
                '\n';
    }
    return text;
}

QList<PageProblem> ParseProblems(const QByteArray &text)
{
    QList<PageProblem> problems;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        // Also drops the empty piece that the split leaves after the last line feed.
        if (parts.size() != 5)
            continue;
        bool lineOk = false, columnOk = false;
        PageProblem p;
        p.line = parts[0].toInt(&lineOk);
        p.column = parts[1].toInt(&columnOk);
        // Zero is let through for line and column, as it stands for an unknown place; negative
        // numbers are not.
        if (!lineOk || !columnOk || p.line < 0 || p.column < 0 || (parts[2] != "E" && parts[2] != "W"))
            continue;
        p.severity = parts[2] == "E" ? ProblemSeverity::Error : ProblemSeverity::Warning;
        p.file = QString::fromUtf8(parts[3]);
        p.message = QString::fromUtf8(parts[4]);
        problems.append(p);
    }
    return problems;
}

void SortProblems(QList<PageProblem> &problems)
{
    // Files are compared before lines, so the problems of one file stand together. Within a file
    // an unknown line, 0, comes first, and problems at the same place keep the order they came in.
    std::stable_sort(problems.begin(), problems.end(), [](const PageProblem &a, const PageProblem &b) {
        if (a.file.isEmpty() != b.file.isEmpty())
            return a.file.isEmpty();
        if (a.file != b.file)
            return a.file < b.file;
        if (a.line != b.line)
            return a.line < b.line;
        return a.column < b.column;
    });
}
