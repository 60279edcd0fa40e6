/*
 * Joins cased tag pieces and the dialog's values into one embed element.
 */
#include "markup/SoundMarkup.h"

#include "markup/Insertion.h"
#include "markup/NumberBox.h"

QString EmbedLine(const SettingsStore &settings, const SoundChoice &choice)
{
    // Pieces are cased one by one so that the file name stays as typed.
    auto tag = [&settings](const char *text) { return ApplyTagCase(settings, QLatin1String(text)); };
    return tag("<embed src=\"") + choice.file + tag("\" loop=\"") +
           (choice.loopForever ? QStringLiteral("infinite") : NumberBoxText(choice.loop)) + tag("\" autostart=\"") +
           (choice.autoStart ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("\">");
}
