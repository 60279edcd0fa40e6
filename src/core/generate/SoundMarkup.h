// SPDX-License-Identifier: GPL-3.0-or-later
// The embed line the Sound dialog inserts, built from the dialog's values; the dialog is frmSound.
#pragma once

#include <QString>

enum class TagCase;

struct SoundChoice {
    QString file;             // the sound file box, as typed
    QString loop;             // the loop box, read as a number
    bool loopForever = false; // "Forever": loop="infinite"
    bool autoStart = false;
};

// One line without a line end; only the tag parts follow the tag case.
QString EmbedLine(TagCase tagCase, const SoundChoice &choice);
