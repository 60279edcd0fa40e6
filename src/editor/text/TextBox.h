// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's text box Text1, on QScintilla with CR LF line ends, holding every document as UTF-8
// whatever its file's encoding (TextFormat.h): the text and its input rules. Whatever enters it
// from outside (typing, input methods, every paste, drops, dialogs) goes through replaceSelection:
// made CR LF, with references for what the file's encoding cannot hold, here, once. Text is read and
// written by length so that NUL bytes survive. Positions count UTF-16 code units of the text
// (QString indices). Selections are single stretches, never blocks. How the text shows (colouring,
// pair marks, folding, line numbers) is MarkupColouring's and MarkupMarks', beside it, and help while
// typing MarkupCompletion's; these four are the only classes that speak QScintilla's messages.
#pragma once

#include "core/text/TextFormat.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QList>

#include <optional>

class MarkupColouring;
class MarkupCompletion;

class TextBox : public QsciScintilla
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    // The encoding of the document's file: what enters the text must fit it.
    void setEncoding(const Encoding &encoding);
    const Encoding &encoding() const { return m_encoding; }

    QByteArray bytes() const; // the whole text, in UTF-8
    QString allText() const;  // the same as characters
    void setAllBytes(const QByteArray &bytes);
    // Makes the text these bytes as one step Undo takes back, changing only the stretch that
    // differs, so that the caret and the view stay where the text around them stays.
    void replaceAllBytes(const QByteArray &bytes);
    int textLength() const;
    // The bytes of [from, to) where the text box keeps them, valid until the text changes (moves no
    // more text than that); their count; positions as byte offsets and back.
    QByteArrayView bytesIn(qsizetype from, qsizetype to) const;
    int byteLength() const;
    int toByte(int position) const;
    int fromByte(int byte) const;

    int selStart() const;
    int selLength() const;
    QString selText() const;
    // Replaces the selection (inserts at the caret when empty); the caret ends behind the text. The
    // one way text enters from outside: line breaks made CR LF, and what the encoding cannot hold
    // written as numeric character references.
    void replaceSelection(const QString &text);
    void setSelStart(int position); // empties the selection
    void setSelLength(int length);  // selects from the selection start

    bool canUndo() const;
    void undo() override;
    bool canRedo() const;
    void redo() override;
    void emptyUndoBuffer();
    int lineFromPosition(int position) const; // zero-based
    int caretLine() const;                    // zero-based line of the selection start
    int caretColumn() const;                  // characters from its line's start to the selection start

    // Keys the window's menus own; the text box must not take them for its own commands.
    void releaseKeys(const QList<QKeySequence> &keys);

    void paste() override;
    // The selection clipboard (middle-click paste) at a point of the viewport, where the platform has one.
    void pasteSelectionAt(const QPointF &point);

    // How the text shows: markup colouring, pair marks, folding and line numbers.
    MarkupColouring &colouring() { return *m_colouring; }
    const MarkupColouring &colouring() const { return *m_colouring; }
    // Help while markup is typed: end tags, lists of names, indentation.
    MarkupCompletion &completion() { return *m_completion; }

Q_SIGNALS:
    void keyPressed();
    void mouseClicked();
    void focusGained();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Typing on a long text (TextBox.cpp): QScintilla's own after-change notices held back while a
    // key is handled, and given by the text box itself.
    void holdChangeNotices();
    void releaseChangeNotices();
    void changeBegins(int position, int type, int length);
    void noticeHeldChange();

    void keepSelectionsWhole();
    void keepTheClipboard();
    void revealSelection();
    const char *data() const;

    Encoding m_encoding;

    struct HeldChange {
        int position;
        int type; // SC_MOD_BEFOREINSERT or SC_MOD_BEFOREDELETE, with who performed it
        int length;
        QByteArray removed; // what a deletion takes away
        long linesBefore;
    };
    bool m_holding = false;
    long m_eventMask = 0;
    std::optional<HeldChange> m_held;

    MarkupColouring *m_colouring = nullptr;
    MarkupCompletion *m_completion = nullptr;
};
