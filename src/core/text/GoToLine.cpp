// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/GoToLine.h"

#include <cmath>

// Reads the typed answer as a whole number, then walks the text's CR LF pairs up to that line; a 0
// from LeadingNumber stands for an unreadable, out-of-range or zero answer alike.
long long LeadingNumber(const QString &answer)
{
    qsizetype i = 0;
    while (i < answer.size() && (answer[i] == QLatin1Char(' ') || answer[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < answer.size() && (answer[i] == QLatin1Char('+') || answer[i] == QLatin1Char('-')))
        ++i;
    while (i < answer.size() && answer[i].isDigit() && answer[i].unicode() < 128)
        ++i;
    if (i < answer.size() && answer[i] == QLatin1Char('.')) {
        ++i;
        while (i < answer.size() && answer[i].isDigit() && answer[i].unicode() < 128)
            ++i;
    }
    bool ok = false;
    const double number = answer.mid(start, i - start).toDouble(&ok);
    // The bound keeps the cast below in range; a lone "-" fails the conversion and gives 0 too.
    if (!ok || !std::isfinite(number) || std::fabs(number) > 2147483647.0)
        return 0;
    return static_cast<long long>(std::trunc(number));
}

std::optional<int> GoToLinePosition(const QString &text, const QString &answer)
{
    const long long line = LeadingNumber(answer);
    if (line <= 0)
        return std::nullopt;
    qsizetype position = 0;
    for (long long found = 1; found < line; ++found) {
        const qsizetype pair = text.indexOf(QLatin1String("\r\n"), position);
        if (pair < 0)
            return std::nullopt;
        position = pair + 2;
    }
    return int(position);
}
