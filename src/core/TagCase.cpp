/*
 * Recases a whole string, with upper case for anything but Lower.
 */
#include "core/TagCase.h"

QString ApplyTagCase(TagCase tagCase, const QString &text)
{
    return tagCase == TagCase::Lower ? text.toLower() : text.toUpper();
}
