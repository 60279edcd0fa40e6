// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/PageScripts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

// Builds a script that calls a resource's function expression at once with the given arguments, or
// warns and returns an empty string when the resource cannot be opened.
QString PageScript(const char *name, const QVariantList &arguments)
{
    QFile file(QStringLiteral(":/page/%1.js").arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("no page script named %s", name);
        return QString();
    }
    QString function = QString::fromUtf8(file.readAll());
    // The line that says what it does.
    if (function.startsWith(QLatin1String("//")))
        function = function.mid(function.indexOf(QLatin1Char('\n')) + 1);
    // JSON's numbers, strings and booleans are JavaScript's.
    QString list =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(arguments)).toJson(QJsonDocument::Compact));
    // Without the array's brackets the JSON is an argument list: ["list",7] becomes "list",7 and
    // [] becomes nothing, a call without arguments.
    list = list.mid(1, list.size() - 2);
    return QLatin1Char('(') + function.trimmed() + QStringLiteral(")(") + list + QLatin1Char(')');
}
