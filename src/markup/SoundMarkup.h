// The embed line the Sound dialog inserts, built from the dialog's values; the dialog is frmSound.
#pragma once

#include <QString>

class SettingsStore;

struct SoundChoice {
    QString file;             // the sound file box, as typed
    QString loop;             // the loop box, read as a number
    bool loopForever = false; // "Forever": loop="infinite"
    bool autoStart = false;
};

// One line without a line end; only the tag parts follow the tag case.
QString EmbedLine(const SettingsStore &settings, const SoundChoice &choice);
