// SPDX-License-Identifier: GPL-3.0-or-later
// The program context, created once at start-up and handed to every window and command: the
// settings store, the prompt seam, the document table, the main window behind the small interface
// the commands need of it, and the values that outlive a dialog.
#pragma once

#include "core/files/FileKinds.h"
#include "core/server/SiteRoot.h"
#include "core/state/DocumentTable.h"
#include "core/text/SearchState.h"
#include "editor/EditorHost.h"
#include "platform/CommonDialog.h"

#include <QPointer>
#include <QString>

class SettingsStore;
class Prompter;
class RecoveryKeeper;
class DiskWatch;
class QDialog;
class QWidget;

struct Program {
    Program(SettingsStore &store, Prompter &prompts) : settings(store), prompter(prompts)
    {
        CMDialog1.filter = OpenDialogFilter();
    }

    // The active editor window, or none (none either while there is no main window).
    frmNotePad *activeEditor() const { return host ? host->activeEditor() : nullptr; }

    // The root that "/" paths of a page in pageFolder resolve against (SiteRoot.h), or none.
    std::optional<QString> siteRootOf(const QString &pageFolder) const
    {
        return PageRoot(pageFolder, boundaries, openSites);
    }

    SettingsStore &settings;
    QStringList boundaries = BoundaryFolders(); // this user's boundary folders, found once
    QStringList openSites;                      // the sites the user opened (SiteList), clean
    QStringList declinedSites;                  // the sites offered and not wanted, while the program runs
    Prompter &prompter;
    DocumentTable documents;
    EditorHost *host = nullptr;         // the main window, while there is one
    RecoveryKeeper *recovery = nullptr; // the recovery copies of unsaved documents
    DiskWatch *disk = nullptr;          // the documents' files, changed by other programs

    CommonDialog CMDialog1;         // the Open and Save As dialog, with its remembered folder
    SearchState search;             // what Find Next looks for and how far its cycle has got
    QPointer<QDialog> searchDialog; // the open Find or Replace dialog, if any

    QString ChosenColor;       // the colour the colour picker handed out last
    QString ViewPageURL;       // the address the View Page window opens
    bool ViewPageOpen = false; // True while the View Page window is open
    QPointer<QWidget> viewPageWindow;
    QString checkerProgram; // the program the page check runs in (this one, in its check mode); none: no checks
};
