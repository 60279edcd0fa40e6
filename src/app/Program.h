// The program-wide values, created once at start-up and handed to every window: the settings
// store, the prompt seam, the document table and the values that outlive a dialog.
#pragma once

#include "documents/DocumentTable.h"
#include "search/SearchState.h"

#include <QPointer>
#include <QString>

class SettingsStore;
class Prompter;
class frmMDI;
class QWidget;

struct Program {
    Program(SettingsStore &store, Prompter &prompts) : settings(store), prompter(prompts) {}

    SettingsStore &settings;
    Prompter &prompter;
    DocumentTable documents;
    frmMDI *mdi = nullptr;

    SearchState search; // what Find Next looks for and how far its cycle has got

    QString ChosenColor;       // the colour the colour picker handed out last
    QString ViewPageURL;       // the address the View Page window opens
    bool ViewPageOpen = false; // True while the View Page window is open
    QPointer<QWidget> viewPageWindow;
};
