// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the markup tests: a program with its main window and an editor window, the tag case
// setting, a way to act on a modal dialog once its exec() has shown it, and texts written as
// pictures: "^" marks the caret, "«" and "»" a selection.
#pragma once

#include "support/ProgramFixture.h"

#include "documents/DocumentCommands.h"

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

// The "lowercase" setting: absent, or one of the two cases.
enum class CaseSetting { Absent, Lower, Upper };

inline void SetTagCase(SettingsStore &store, CaseSetting c)
{
    if (c == CaseSetting::Absent)
        store.EraseSetting(Key::Settings, Key::Lowercase);
    else
        store.StoreSetting(Key::Settings, Key::Lowercase, BoolText(c == CaseSetting::Lower));
}

struct Picture {
    QString text;
    int start = 0;
    int length = 0;
};

inline Picture ReadPicture(const QString &picture)
{
    Picture p;
    p.text = picture;
    if (const int caret = int(p.text.indexOf(QLatin1Char('^'))); caret >= 0) {
        p.start = caret;
        p.text.remove(caret, 1);
    } else {
        p.start = int(p.text.indexOf(QChar(0xAB)));
        p.text.remove(p.start, 1);
        p.length = int(p.text.indexOf(QChar(0xBB))) - p.start;
        p.text.remove(p.start + p.length, 1);
    }
    return p;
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
        frmNotePad *w = mdi.createEditor(slot);
        w->setTag(QString::number(slot));
        w->setCaption(caption);
        w->showMaximized();
        mdi.activateEditor(w);
        return w;
    }
    void setLowercase(bool lower) { store->StoreSetting(Key::Settings, Key::Lowercase, BoolText(lower)); }
};

// A fresh program with one opened, empty document "page.htm" and no preview; its text box is box.
class PageFixture : public MarkupFixture
{
protected:
    void SetUp() override
    {
        MarkupFixture::SetUp();
        withoutPreview();
        path = writeFile(QStringLiteral("page.htm"), QByteArray());
        mainWindow();
        OpenDocument(*program, path);
        ASSERT_NE(active(), nullptr);
        box = active()->Text1;
    }
    // Puts the picture's text, caret and selection into the document's text box.
    void setBox(const QString &picture)
    {
        const Picture p = ReadPicture(picture);
        box->setAllBytes(p.text.toLatin1());
        box->setSelStart(p.start);
        box->setSelLength(p.length);
    }
    // The box as a picture, so a failure shows text and caret together.
    QString boxPicture() const
    {
        QString text = box->allText();
        const int start = box->selStart(), length = box->selLength();
        if (length == 0)
            return text.insert(start, QLatin1Char('^'));
        return text.insert(start + length, QChar(0xBB)).insert(start, QChar(0xAB));
    }

    QString path;
    TextBox *box = nullptr;
};
