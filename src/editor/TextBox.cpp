// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TextBox.h"

#include "core/LineBreaks.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace
{
bool fitsEightBits(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

bool carriesFiles(const QMimeData *data)
{
    return data && data->hasUrls();
}
} // namespace

TextBox::TextBox(QWidget *parent) : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("Text1"));
    setUtf8(false);
    setEolMode(QsciScintilla::EolWindows);
    setEolVisibility(false);
    setWrapMode(QsciScintilla::WrapNone);
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    setFont(courier);
    SendScintilla(SCI_SETHSCROLLBAR, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    setAcceptDrops(true);
}

QByteArray TextBox::bytes() const
{
    const int length = textLength();
    const char *data = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return data ? QByteArray(data, length) : QByteArray();
}

QString TextBox::allText() const
{
    return EightBit::FromBytes(bytes());
}

void TextBox::setAllBytes(const QByteArray &bytes)
{
    SendScintilla(SCI_CLEARALL);
    if (!bytes.isEmpty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

int TextBox::textLength() const
{
    return int(SendScintilla(SCI_GETLENGTH));
}

int TextBox::selStart() const
{
    return int(SendScintilla(SCI_GETSELECTIONSTART));
}

int TextBox::selLength() const
{
    return int(SendScintilla(SCI_GETSELECTIONEND)) - selStart();
}

QString TextBox::selText() const
{
    return allText().mid(selStart(), selLength());
}

void TextBox::replaceSelection(const QString &text)
{
    const QByteArray converted = EightBit::ToBytes(EightBit::ForTextBox(text));
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(converted.size()), converted.constData());
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, end, end);
}

void TextBox::setSelStart(int position)
{
    position = qBound(0, position, textLength());
    SendScintilla(SCI_SETSEL, position, position);
}

void TextBox::setSelLength(int length)
{
    const int start = selStart();
    const int end = qBound(start, start + length, textLength());
    SendScintilla(SCI_SETSEL, start, end);
}

bool TextBox::canUndo() const
{
    return SendScintilla(SCI_CANUNDO) != 0;
}

void TextBox::undo()
{
    SendScintilla(SCI_UNDO);
}

void TextBox::emptyUndoBuffer()
{
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

int TextBox::lineFromPosition(int position) const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, position));
}

int TextBox::caretLine() const
{
    return lineFromPosition(selStart());
}

void TextBox::releaseKeys(const QList<QKeySequence> &keys)
{
    for (const QKeySequence &sequence : keys) {
        if (sequence.isEmpty())
            continue;
        const int key = sequence[0].toCombined();
        for (QsciCommand *command : standardCommands()->commands()) {
            if (command->key() == key)
                command->setKey(0);
            if (command->alternateKey() == key)
                command->setAlternateKey(0);
        }
    }
}

void TextBox::paste()
{
    replaceSelection(QApplication::clipboard()->text());
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    Q_EMIT keyPressed();
    const QString typed = event->text();
    if (!typed.isEmpty() && !fitsEightBits(typed)) {
        replaceSelection(typed);
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString committed = event->commitString();
    if (!committed.isEmpty() && !fitsEightBits(committed)) {
        replaceSelection(committed);
        event->accept();
        return;
    }
    QsciScintilla::inputMethodEvent(event);
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QsciScintilla::focusInEvent(event);
    Q_EMIT focusGained();
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT mouseClicked();
    QsciScintilla::mousePressEvent(event);
}

void TextBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (carriesFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (carriesFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void TextBox::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (carriesFiles(data)) {
        // Dropped files are opened as documents, never inserted as text.
        event->acceptProposedAction();
        Q_EMIT filesDropped(data->urls());
        return;
    }
    if (event->source() != viewport() && data && data->hasText()) {
        // Text from another program enters under the text box's rules, at the drop point.
        const long position =
            SendScintilla(SCI_POSITIONFROMPOINT, long(event->position().x()), long(event->position().y()));
        SendScintilla(SCI_SETSEL, position, position);
        replaceSelection(data->text());
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dropEvent(event);
}
