// SPDX-License-Identifier: GPL-3.0-or-later
// The Applet dialog: an applet element with its class, base URL, archive, alignment, size, spacing
// and the text for browsers without Java. The element itself is built by AppletLine (AppletMarkup.h).
#pragma once

#include "insert/InsertDialog.h"

class QComboBox;

class frmApplet : public InsertDialog
{
    Q_OBJECT
public:
    explicit frmApplet(Program &program, QWidget *parent = nullptr);
    // The HTML menu's and the toolbar's command: a fresh dialog, shown modally.
    static void showModal(Program &program) { showNew<frmApplet>(program); }

    QLineEdit *txtsource = nullptr;   // the applet's class, required
    QLineEdit *txtcodebase = nullptr; // base URL
    QLineEdit *txtArchive = nullptr;
    QLineEdit *txtmessage = nullptr; // for browsers without Java
    QLineEdit *txtwidth = nullptr;
    QLineEdit *txtheight = nullptr;
    QLineEdit *txthspace = nullptr;
    QLineEdit *txtvspace = nullptr;
    QComboBox *cboalign = nullptr;

protected:
    std::optional<QString> markup() override;
};
