// SPDX-License-Identifier: GPL-3.0-or-later
// The Insert Table dialog: size, spacing, cell contents, background image and border colours of a
// table, collapsed or with its "Advanced >>" area. OK inserts TableMarkup at the caret of the
// active editor window.
#pragma once

#include "desktop/FixedDialog.h"

#include <QList>
#include <QPointer>

class frmNotePad;

class ColourList;
class QGroupBox;
class QLineEdit;
class QPushButton;
struct Program;
struct TableValues;

class frmTable : public FixedDialog
{
    Q_OBJECT
public:
    // Controls by Qt object name: txtRows, txtColumns, txtContents, txtBW, txtCP, txtCS, cmdOK,
    // cmdCancel, cmdMode, fraAdvanced, txtbgimage, cmdBrowse, cbocolor(0) to cbocolor(3).
    explicit frmTable(Program &program, QWidget *parent = nullptr);

    // The HTML menu's "&Table..." and the toolbar's "Insert Table": a fresh dialog, shown modally.
    static void showModal(Program &program);

    TableValues values() const;

private:
    // The size, contents and spacing; the images and colours (shown by Advanced).
    QWidget *makeGeneral();
    void makeAdvanced();
    void toggleMode();
    void insert();

    Program &m_program;
    QPointer<frmNotePad> m_document; // the document opened on: OK writes into it, or nothing once closed
    QLineEdit *txtRows, *txtColumns, *txtContents, *txtBW, *txtCP, *txtCS, *txtbgimage;
    QPushButton *cmdMode;
    QGroupBox *fraAdvanced;
    QList<ColourList *> cbocolor;
    QString m_imagePath;   // the Browse dialog's remembered path, for this opening only
    QString m_imageFolder; // its start folder
    QString m_linkFolder;  // what the chosen picture's address is relative to
};
