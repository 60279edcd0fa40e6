/*
 * Normalises a number box's text by parsing it and printing the value.
 */
#include "markup/NumberBox.h"

#include "markup/Insertion.h"

QString NumberBoxText(const QString &text)
{
    return QString::number(NumberBoxValue(text));
}
