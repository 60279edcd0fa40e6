// SPDX-License-Identifier: GPL-3.0-or-later
// The Sound dialog: an embed tag for a sound file with its loop count and autostart flag. The line
// itself is built by EmbedLine (SoundMarkup.h).
#pragma once

#include "insert/InsertDialog.h"

class QCheckBox;

class frmSound : public InsertDialog
{
    Q_OBJECT
public:
    explicit frmSound(Program &program, QWidget *parent = nullptr);
    // The HTML menu's and the toolbar's command: a fresh dialog, shown modally.
    static void showModal(Program &program) { showNew<frmSound>(program); }

    QLineEdit *txtSRC = nullptr; // the sound file's name
    QPushButton *cmdbrowse = nullptr;
    QLineEdit *txtLoop = nullptr; // the loop count
    QCheckBox *chkloop = nullptr; // "Forever"
    QCheckBox *chkauto = nullptr; // AutoStart

protected:
    std::optional<QString> markup() override;

private:
    void browse();
    void foreverClicked(bool ticked);

    QString m_folder;     // the Browse dialog's start folder, taken at load
    QString m_linkFolder; // what the chosen file's address is relative to, taken at load
    QString m_chosenPath; // the last file the Browse dialog returned while this dialog is open
};
