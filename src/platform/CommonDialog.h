// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs as the program uses them: the main window's dialog CMDialog1 for Open and Save
// As (one filter list, and a start folder and file name that persist between uses), and the filter
// texts it and the wizards' Browse buttons take. Shown through the Prompter.
#pragma once

#include "platform/Prompter.h"

#include <QString>
#include <optional>

struct CommonDialog {
    QString filter; // the file types it offers, in the form the file dialogs take
    QString initDir;
    QString fileName;

    std::optional<QString> showOpen(Prompter &prompter);
    std::optional<QString> showSave(Prompter &prompter);
};

// The Browse buttons' filters, in the form the file dialogs take: pictures (the Table and New
// Page dialogs) and sounds (the Sound and New Page dialogs). The classic entries come first; the
// formats today's pages use and "All Files" follow.
QString ImageFileFilter();
QString SoundFileFilter();

// A file dialog filter written as "Name|*.a;*.b|Other (*.c)|*.c" in the form the file dialogs
// take: "Name (*.a *.b);;Other (*.c)".
QString FileDialogFilter(const QString &barFilter);
