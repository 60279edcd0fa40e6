// SPDX-License-Identifier: GPL-3.0-or-later
#include "insert/LineBoxRules.h"

#include "core/generate/NumberBox.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace
{
// Keys that type no character into a line box, or that the dialog owns (Tab moves the focus,
// Enter presses the default button): the typing rules leave them alone.
bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

// Discards typed characters the rule does not accept; Backspace always passes. Characters typed
// with Ctrl held (Ctrl+V among them) are discarded too, as their control codes would be. A key
// that types no character (Ctrl+Left, Ctrl+Shift+End, Ctrl+Insert) is no typing and passes.
class TypingFilter : public QObject
{
public:
    TypingFilter(QLineEdit *box, bool (*accepts)(QChar)) : QObject(box), m_accepts(accepts) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Backspace || IsNavigationKey(key->key()))
                return false;
            const QString typed = key->text();
            if (typed.isEmpty())
                return false;
            if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
                return true;
            for (QChar c : typed)
                if (!m_accepts(c))
                    return true;
            return false;
        }
        if (event->type() == QEvent::InputMethod) {
            auto *im = static_cast<QInputMethodEvent *>(event);
            for (QChar c : im->commitString())
                if (!m_accepts(c))
                    return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool (*m_accepts)(QChar);
};

// Selects the whole text when the box gets the focus from another control or a click, again after
// the click has placed the cursor. Focus that comes back to the box (a context menu closing, the
// window active again) finds the caret and selection as they were, so a Paste from the menu goes
// in at the caret.
class FocusSelector : public QObject
{
public:
    explicit FocusSelector(QLineEdit *box) : QObject(box) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            const bool comesBack = reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason ||
                                   (reason == Qt::ActiveWindowFocusReason && m_hadFocus);
            m_hadFocus = true;
            QPointer<QLineEdit> box = qobject_cast<QLineEdit *>(watched);
            if (box && !comesBack) {
                box->selectAll();
                QTimer::singleShot(0, box, [box] {
                    if (box && box->hasFocus())
                        box->selectAll();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_hadFocus = false; // the first focus, as the dialog opens, comes with its window's activation
};
} // namespace

void AcceptTypedOnly(QLineEdit *box, bool (*accepts)(QChar typed))
{
    if (box)
        box->installEventFilter(new TypingFilter(box, accepts));
}

void AcceptDigitsOnly(QLineEdit *box)
{
    AcceptTypedOnly(box, IsDigit);
}

void SelectAllOnFocus(QLineEdit *box)
{
    if (box)
        box->installEventFilter(new FocusSelector(box));
}
