// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PageCheck.h"

#include "core/MarkupCheck.h"

QStringList PageCheckArguments(const QString &documentFolder)
{
    return {QString::fromLatin1(PageCheckOption), documentFolder};
}

QByteArray RunPageCheck(const QByteArray &utf8, const QStringList &arguments)
{
    Q_UNUSED(arguments);
    QList<PageProblem> problems = CheckMarkup(utf8);
    SortProblems(problems);
    return ProblemsText(problems);
}
