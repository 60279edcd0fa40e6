// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PageCheck.h"

#include "core/MarkupCheck.h"
#include "core/MissingFiles.h"

#include <QDir>

// Builds the helper's command line and runs its checks; RunPageCheck expects the arguments without
// the leading option.
QStringList PageCheckArguments(const QString &documentFolder)
{
    return {QString::fromLatin1(PageCheckOption), documentFolder};
}

QByteArray RunPageCheck(const QByteArray &utf8, const QStringList &arguments)
{
    QList<PageProblem> problems = CheckMarkup(utf8);
    // A missing argument reads as an empty folder, which leaves only the markup check.
    const QString folder = arguments.value(0);
    if (!folder.isEmpty())
        problems += FindMissingFiles(utf8, folder, QDir::homePath());
    SortProblems(problems);
    return ProblemsText(problems);
}
