// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/FixedDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

// Sets up a modal dialog that outlives its closing, so its creator can still read it and must see
// to its deletion. Keys go through keyPressEvent, which drops Escape, offers Enter to
// PressButtonForEnter and leaves the rest to QDialog.
FixedDialog::FixedDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

QPushButton *FixedDialog::makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handler would reject the dialog on Escape.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (!PressButtonForEnter(this, event))
        QDialog::keyPressEvent(event);
}

bool PressButtonForEnter(QDialog *dialog, QKeyEvent *event)
{
    // The keypad's Enter carries KeypadModifier, which must not count; Ctrl+Enter is still
    // refused.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier)
        return false;
    // The buttons take no Enter of their own (they are not auto-default), so it comes here from
    // whatever has the focus, a button included.
    auto *button = qobject_cast<QPushButton *>(dialog->focusWidget());
    if (!button) {
        const auto buttons = dialog->findChildren<QPushButton *>();
        // findChildren also reaches into child dialogs, whose default buttons the window() test
        // leaves out.
        for (QPushButton *candidate : buttons)
            if (candidate->isDefault() && candidate->window() == dialog)
                button = candidate;
    }
    if (button && button->isVisible() && button->isEnabled())
        button->click();
    // Taken even when no button could be clicked, so QDialog never handles a plain Enter.
    event->accept();
    return true;
}

void SetFocusOrder(std::initializer_list<QWidget *> order)
{
    for (auto it = order.begin(); it + 1 != order.end(); ++it)
        QWidget::setTabOrder(*it, *(it + 1));
}

void CentreOnScreen(QWidget *window, int height)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int tall = height < 0 ? window->height() : height;
    // The screen's own origin counts: on a 1920-wide screen starting at x 1920, a 400-wide window
    // goes to 2680.
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - tall) / 2);
}
