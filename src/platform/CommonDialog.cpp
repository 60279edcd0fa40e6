// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommonDialog.h"

#include <QStringList>

std::optional<QString> CommonDialog::showOpen(Prompter &prompter)
{
    // Open proposes no name. The old one is therefore gone even when the user cancels, unlike in
    // showSave.
    fileName.clear();
    auto chosen = prompter.openFile({QStringLiteral("Open"), filter, initDir, fileName});
    if (chosen)
        fileName = *chosen;
    return chosen;
}

std::optional<QString> CommonDialog::showSave(Prompter &prompter)
{
    // The current name is the proposal, and cancelling leaves it as it was.
    auto chosen = prompter.saveFile({QStringLiteral("Save As"), filter, initDir, fileName});
    if (chosen)
        fileName = *chosen;
    return chosen;
}

QString ImageFileFilter()
{
    return FileDialogFilter(QStringLiteral("GIF and JPEG Images|*.gif;*.jpg;*.jpeg;*.jpe|"
                                           "PNG, WebP and SVG Images|*.png;*.webp;*.svg|All Files|*"));
}

QString SoundFileFilter()
{
    return FileDialogFilter(
        QStringLiteral("Wave Sound (*.wav)|*.wav|MIDI Sequence (*.mid; *.midi; *.rmi)|*.mid;*.midi;*.rmi|"
                       "AIFF Sound (*.aif; *.aiff; *.aifc)|*.aif;*.aiff;*.aifc|AU Sound (*.au; *.snd)|*.au;*.snd|"
                       "MP3 Sound (*.mp3)|*.mp3|Ogg Sound (*.ogg; *.oga)|*.ogg;*.oga|All Files|*"));
}

QString FileDialogFilter(const QString &barFilter)
{
    const QStringList parts = barFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are taken in pairs of name and patterns; a last name without patterns is dropped, so
    // "A|*.a|B" yields just "A (*.a)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        // Patterns already written in the name are cut off, as they are added again below: "AU
        // Sound (*.au; *.snd)" with "*.au;*.snd" becomes "AU Sound (*.au *.snd)", not a doubled
        // list.
        const int open = name.indexOf(QLatin1String(" ("));
        if (open >= 0)
            name.truncate(open);
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        // Both values go into one arg call, so a "%2" inside a name is not taken for a
        // placeholder.
        entries.append(QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' '))));
    }
    return entries.join(QLatin1String(";;"));
}
