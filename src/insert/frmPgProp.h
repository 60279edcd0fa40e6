// SPDX-License-Identifier: GPL-3.0-or-later
// The New Page dialog: title, background image, the five page colours and a background sound for
// a new document. OK replaces the document's whole text with PageMarkup and puts the caret on the
// empty line inside the body.
#pragma once

#include "desktop/FixedDialog.h"

#include <QList>
#include <QPointer>

class ColourList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmNotePad;
struct PageValues;
struct Program;

class frmPgProp : public FixedDialog
{
    Q_OBJECT
public:
    // Controls by Qt object name: txtTitle, txtbgimage, cmdBrowse, cbocolor(0) to cbocolor(4),
    // txtbgsound, cmdbrowse2, lblLoop, txtLoop, chkloop, cmdOK, cmdCancel.
    frmPgProp(Program &program, frmNotePad *document, QWidget *parent = nullptr);

    // Shown by File New for the new document.
    static void showModal(Program &program, frmNotePad *document);

    PageValues values() const;

private:
    // The dialog's three groups.
    QWidget *makeGeneral();
    QWidget *makeColours();
    QWidget *makeSound();
    // A Browse button fills target with the address of the file chosen.
    void browse(QPushButton *button, QLineEdit *target, const QString &caption, const QString &filter, QString *last);
    void onSoundChanged();
    void applyForeverRule();
    void insert();

    Program &m_program;
    QPointer<frmNotePad> m_document; // closed meanwhile (a file handed over, say): nothing is written
    QLineEdit *txtTitle, *txtbgimage, *txtbgsound, *txtLoop;
    QLabel *lblLoop;
    QCheckBox *chkloop;
    QList<ColourList *> cbocolor;
    QString m_folder;    // the Default Directory: both file dialogs' start folder, and the links' base
    QString m_imagePath; // the file dialogs' remembered paths, for this opening only
    QString m_soundPath;
};
