// SPDX-License-Identifier: GPL-3.0-or-later
// What the Sound and Applet dialogs share: a fixed-size modal window centred on the screen, OK as
// the default button that inserts the dialog's markup at the active editor's caret and closes,
// Cancel, labelled boxes and number boxes. Each dialog builds its own controls and markup.
#pragma once

#include "desktop/FixedDialog.h"

#include <QPointer>

#include <optional>

class frmNotePad;

struct Program;
class QGridLayout;
class QLineEdit;
class QPushButton;

class InsertDialog : public FixedDialog
{
    Q_OBJECT
protected:
    // Creates the dialog afresh and shows it modally over the main window.
    template <class Dialog> static void showNew(Program &program)
    {
        Dialog dialog(program);
        dialog.exec();
    }

    // Without a parent the dialog belongs to the main window, so it has no task-bar entry of its own.
    InsertDialog(Program &program, const char *name, const QString &caption, QWidget *parent);

    // The text to insert, or nothing when an input is refused and the dialog stays open.
    virtual std::optional<QString> markup() = 0;

    // Fixes the size, centres the window and starts the focus in the first box.
    void finish(QWidget *firstFocus);
    // A warning box with one OK button.
    void warn(const QString &text);
    // A text box in the grid with its label to the left.
    QLineEdit *addBox(QGridLayout *grid, int row, int column, const QString &label, const char *name);
    // A right-aligned, digits-only box of the given length.
    QLineEdit *addNumberBox(QGridLayout *grid, int row, int column, const QString &label, const char *name,
                            int maxLength, bool selectAllOnFocus);

    Program &m_program;
    // The document the dialog was opened on: OK writes into it, whichever window is active by then
    // (a file handed over meanwhile comes to the front), and nothing once it has closed.
    QPointer<frmNotePad> m_document;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void onOK();
};
