#include "markup/NumberBox.h"

QString NumberBoxText(const QString &text)
{
    // Kept as text, so a long pasted number cannot overflow.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    while (i < text.size() && text[i] == QLatin1Char('0'))
        ++i;
    qsizetype end = i;
    while (end < text.size() && text[end] >= QLatin1Char('0') && text[end] <= QLatin1Char('9'))
        ++end;
    return end > i ? text.mid(i, end - i) : QStringLiteral("0");
}
