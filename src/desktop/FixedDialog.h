// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the program's small modal dialogs: fixed size, no minimise or maximise box, and no
// key bound to Escape (only Cancel and the close box close them without acting). With it, what
// every dialog of the program shares: the Enter key, the Tab order and the place on the screen.
#pragma once

#include <QDialog>

#include <initializer_list>

class QKeyEvent;
class QPushButton;

// Enter and Return in a dialog press the push button that has the focus, else the dialog's default
// button, if any. True when the key was one of them (and is then taken).
bool PressButtonForEnter(QDialog *dialog, QKeyEvent *event);
// The order the Tab key walks through these controls.
void SetFocusOrder(std::initializer_list<QWidget *> order);
// Puts the window in the middle of its screen; with a height, as if it were that tall.
void CentreOnScreen(QWidget *window, int height = -1);

class FixedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FixedDialog(QWidget *parent = nullptr);

    // A push button for a dialog, named for the tests to find. It takes no Enter of its own (not
    // auto-default): PressButtonForEnter decides which button Enter presses.
    static QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
