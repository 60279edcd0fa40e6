// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/generate/NumberBox.h"

#include <QtGlobal>

// Accepts ASCII digits only, unlike QChar::isDigit, because NumberBoxValue subtracts '0' from the
// character's code.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int NumberBoxValue(const QString &text)
{
    qint64 value = 0;
    for (QChar c : text.trimmed()) {
        if (!IsDigit(c))
            break;
        // Capping at every step keeps longer digit strings from overflowing, and the result fits
        // an int.
        value = qMin<qint64>(value * 10 + (c.unicode() - '0'), 1'000'000'000);
    }
    return int(value);
}

QString NumberBoxText(const QString &text)
{
    return QString::number(NumberBoxValue(text));
}

int FilterDigitKey(int keyAscii)
{
    return (keyAscii >= 48 && keyAscii <= 57) || keyAscii == 8 ? keyAscii : 0;
}
