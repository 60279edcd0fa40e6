// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs as the program uses them: the main window's dialog CMDialog1 for Open and Save
// As (one filter list, and a start folder and file name that persist between uses), the wizards'
// Browse buttons, and the filter texts both take. Shown through the Prompter.
#pragma once

#include "platform/Prompter.h"

#include <QString>
#include <optional>

struct CommonDialog {
    static QString filter();
    QString initDir;
    QString fileName;

    std::optional<QString> showOpen(Prompter &prompter);
    std::optional<QString> showSave(Prompter &prompter);
};

// A Browse button: shows the open dialog and gives back only the file name of the path it chose.
// lastChosenPath is the dialog's remembered path (empty when the wizard opened): Cancel returns
// the name of the last file chosen, or the empty text when none was chosen yet.
QString BrowseFileName(Prompter &prompter, const FileDialogRequest &request, QString &lastChosenPath);

// The Browse buttons' filters, in the form the file dialogs take: pictures (the Table and New
// Page dialogs) and sounds (the Sound and New Page dialogs). The classic entries come first; the
// formats today's pages use and "All Files" follow.
QString ImageFileFilter();
QString SoundFileFilter();

// A file dialog filter written as "Name|*.a;*.b|Other (*.c)|*.c" in the form the file dialogs
// take: "Name (*.a *.b);;Other (*.c)".
QString FileDialogFilter(const QString &barFilter);
