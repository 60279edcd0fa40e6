// Shared by the markup tests: a program with its main window and one editor window, the tag case
// setting, and a way to act on a modal dialog once its exec() has shown it.
#pragma once

#include "support/ProgramFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <functional>

// Key presses as typing delivers them to a widget (press and release, with the typed text).
namespace Keys
{
inline QString TextOf(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(key - Qt::Key_A + 1));
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    default:
        return QString();
    }
}
inline void Send(QWidget *w, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(w, &release);
}
inline void Click(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Send(w, key, modifiers, TextOf(key, modifiers));
}
inline void Type(QWidget *w, const QString &text)
{
    for (QChar c : text)
        Send(w, c.isLetter() ? c.toUpper().unicode() : c.unicode(), Qt::NoModifier, QString(c));
}
} // namespace Keys

enum class TagCase { Absent, Lower, Upper };

inline void SetTagCase(SettingsStore &store, TagCase c)
{
    if (c == TagCase::Absent)
        store.EraseSetting(Key::Settings, Key::Lowercase);
    else
        store.StoreSetting(Key::Settings, Key::Lowercase, BoolText(c == TagCase::Lower));
}

template <class T> T *Child(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Runs the action on the visible top-level window of this object name as soon as it appears.
inline void WhenShown(const QString &name, std::function<void(QWidget *)> action, int tries = 500)
{
    QTimer::singleShot(tries == 500 ? 0 : 10, [name, action, tries] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) {
                action(w);
                return;
            }
        if (tries > 0)
            WhenShown(name, action, tries - 1);
    });
}

class MarkupFixture : public ProgramFixture
{
protected:
    // A fresh editor window with this caption, the active one.
    frmNotePad *openEditor(const QString &caption = QStringLiteral("Untitled:1"))
    {
        frmMDI &mdi = mainWindow();
        mdi.show();
        const int slot = program->documents.AllocateDocumentSlot();
        frmNotePad *w = mdi.createEditorWindow(slot);
        w->setTag(QString::number(slot));
        w->setCaption(caption);
        w->showMaximized();
        mdi.activateEditor(w);
        mdi.enableDocumentButtons(true);
        return w;
    }
};
