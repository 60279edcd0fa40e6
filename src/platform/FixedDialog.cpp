// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FixedDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

// Sets up a modal dialog with a close box, keeps Escape from it and can centre it on its screen.
// Closing it does not delete it, so its fields can still be read afterwards.
FixedDialog::FixedDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Passed on, the key would make QDialog reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FixedDialog::centreForHeight(int height)
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height) / 2);
}
