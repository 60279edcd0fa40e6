// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the program's small modal dialogs: fixed size, no minimise or maximise box, and no
// key bound to Escape (only Cancel and the close box close them without acting).
#pragma once

#include <QDialog>

class QKeyEvent;

class FixedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FixedDialog(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Centres the dialog on its screen as if it were the given height tall.
    void centreForHeight(int height);
};
