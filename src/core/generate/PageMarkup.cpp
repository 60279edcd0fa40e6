// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/generate/PageMarkup.h"

#include "core/html/TagCase.h"

QString PageMarkup(const PageValues &v, TagCase tagCase)
{
    // Only the markup goes through the tag case; the title, file names and colour values are added
    // outside it and keep their letters.
    const auto tag = [tagCase](const QString &text) { return ApplyTagCase(tagCase, text); };
    const QString crlf = QStringLiteral("\r\n");

    QString page =
        tag(QStringLiteral("<HTML>\r\n\r\n<HEAD>\r\n<TITLE>")) + v.title + tag(QStringLiteral("</TITLE>")) + crlf;
    if (!v.sound.isEmpty())
        page += tag(QStringLiteral("<BGSOUND SRC=\"")) + v.sound + tag(QStringLiteral("\" LOOP=\"")) +
                (v.loopForever ? QStringLiteral("infinite") : QString::number(v.loop)) + QStringLiteral("\">") + crlf;
    page += tag(QStringLiteral("</HEAD>\r\n\r\n<BODY"));
    if (!v.background.isEmpty())
        page += tag(QStringLiteral(" BACKGROUND=\"")) + v.background + QLatin1Char('"');
    // The prefix opens the attribute's quote and this loop closes it. A colour without a value
    // adds nothing.
    for (const ColourAttribute &colour : v.colours)
        if (colour.value)
            page += tag(colour.prefix) + *colour.value + QLatin1Char('"');
    // PageCaretFromEnd depends on this ending: 18 characters from "</BODY>" on, plus the line
    // break before it, make 20.
    page += QStringLiteral(">\r\n\r\n") + tag(QStringLiteral("</BODY>\r\n\r\n</HTML>"));
    return page;
}
