// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/generate/AppletMarkup.h"

#include "core/generate/NumberBox.h"
#include "core/html/TagCase.h"

// Builds the applet element as one string out of the dialog's values. Each attribute's piece
// begins with the quote that closes the value before it, so an attribute can be left out without
// harm to its neighbours, and the end of the tag closes the last one.
QStringList AppletAlignments()
{
    return {QStringLiteral("(default)"), QStringLiteral("bottom"),    QStringLiteral("middle"),
            QStringLiteral("top"),       QStringLiteral("absbottom"), QStringLiteral("absmiddle"),
            QStringLiteral("texttop"),   QStringLiteral("baseline"),  QStringLiteral("left"),
            QStringLiteral("right")};
}

QString AppletLine(TagCase tagCase, const AppletChoice &choice)
{
    auto tag = [tagCase](const char *text) { return ApplyTagCase(tagCase, QLatin1String(text)); };
    QString line = tag("<applet code=\"") + choice.source;
    auto attribute = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            line += tag(name) + value;
    };
    // Width and height are always written; an empty box means the default size.
    auto size = [](const QString &box) { return box.isEmpty() ? QStringLiteral("200") : NumberBoxText(box); };
    // Unlike size, an empty box stays empty here, and attribute then leaves hspace or vspace out.
    auto number = [](const QString &box) { return box.isEmpty() ? QString() : NumberBoxText(box); };

    attribute("\" codebase=\"", choice.codebase);
    attribute("\" archive=\"", choice.archive);
    // The first list item stands for no alignment, so it is turned into the empty text that
    // attribute drops.
    attribute("\" align=\"", choice.align == AppletAlignments().first() ? QString() : choice.align);
    attribute("\" width=\"", size(choice.width));
    attribute("\" height=\"", size(choice.height));
    attribute("\" hspace=\"", number(choice.hspace));
    attribute("\" vspace=\"", number(choice.vspace));
    // The quote here closes whichever value came last: the height, when both spacing boxes are
    // empty.
    return line + QStringLiteral("\">") + choice.message + tag("</applet>");
}
