// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's text box Text1, on QScintilla with CR LF line ends, holding the document's bytes in
// its encoding (UTF-8 or ISO-8859-1, TextFormat.h). The only class that speaks QScintilla's
// messages. Whatever enters it from outside (typing, paste, drops, generated markup) is made CR LF,
// and in ISO-8859-1 references for what the set cannot hold, here, once; text is read and written
// by length so that NUL bytes survive. Positions count UTF-16 code units of the text (QString
// indices), whatever the encoding.
#pragma once

#include "core/TextFormat.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QList>
#include <QUrl>

class TextBox : public QsciScintilla
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    // The encoding the bytes are in; set it before the text.
    void setEncoding(Encoding encoding);
    Encoding encoding() const { return m_encoding; }

    QByteArray bytes() const; // the whole text, in its encoding
    QString allText() const;  // the same as characters
    void setAllBytes(const QByteArray &bytes);
    int textLength() const;

    int selStart() const;
    int selLength() const;
    QString selText() const;
    // Replaces the selection (inserts at the caret when empty); the caret ends behind the text.
    void replaceSelection(const QString &text);
    void setSelStart(int position); // empties the selection
    void setSelLength(int length);  // selects from the selection start

    bool canUndo() const;
    void undo() override;
    void emptyUndoBuffer();
    int lineFromPosition(int position) const; // zero-based
    int caretLine() const;                    // zero-based line of the selection start

    // Keys the window's menus own; the text box must not take them for its own commands.
    void releaseKeys(const QList<QKeySequence> &keys);

    void paste() override;

Q_SIGNALS:
    void filesDropped(const QList<QUrl> &files);
    void keyPressed();
    void mouseClicked();
    void focusGained();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    const char *data() const;
    int byteLength() const;
    int toByte(int position) const; // a QString index as a byte offset
    int fromByte(int byte) const;   // and back

    Encoding m_encoding = Encoding::Utf8;
};
