// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/generate/SoundMarkup.h"

#include "core/generate/NumberBox.h"
#include "core/html/TagCase.h"

// The loop box passes through NumberBoxText, so "03x" is written as "3"; it is ignored when
// loopForever is set. Each piece after a value begins with that value's closing quote.
QString EmbedLine(TagCase tagCase, const SoundChoice &choice)
{
    auto tag = [tagCase](const char *text) { return ApplyTagCase(tagCase, QLatin1String(text)); };
    return tag("<embed src=\"") + choice.file + tag("\" loop=\"") +
           (choice.loopForever ? QStringLiteral("infinite") : NumberBoxText(choice.loop)) + tag("\" autostart=\"") +
           (choice.autoStart ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("\">");
}
