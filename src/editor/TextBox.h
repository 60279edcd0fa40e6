// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's text box Text1, on QScintilla with CR LF line ends, holding every document as UTF-8
// whatever its file's encoding (TextFormat.h). The only class that speaks QScintilla's messages.
// Whatever enters it from outside (typing, input methods, every paste, drops, dialogs) goes through
// replaceSelection: made CR LF, with references for what the file's encoding cannot hold, here,
// once. Text is read and written by length so that NUL bytes survive. Positions count UTF-16 code
// units of the text (QString indices). Selections are single stretches, never blocks.
// It can colour the markup with QScintilla's HTML lexer, mark the tag and bracket pairs around the
// caret, fold elements and number its lines; all of that changes how the text shows, never the text.
#pragma once

#include "core/MarkupScan.h"
#include "core/TextFormat.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QUrl>

class SettingsStore;
class QTimer;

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
    void emptyUndoBuffer();
    int lineFromPosition(int position) const; // zero-based
    int caretLine() const;                    // zero-based line of the selection start

    // Keys the window's menus own; the text box must not take them for its own commands.
    void releaseKeys(const QList<QKeySequence> &keys);

    void paste() override;
    // The selection clipboard (middle-click paste) at a point of the viewport, where the platform has one.
    void pasteSelectionAt(const QPointF &point);

    // Colouring (with the pair marks and the fold margin) and line numbers as the settings say.
    void applyOptions(const SettingsStore &settings);
    void setMarkupColouring(bool on);
    bool markupColouring() const { return m_colouring; }
    void setLineNumbers(bool on);
    bool lineNumbers() const { return m_lineNumbers; }
    int lineNumberWidth() const; // pixels; 0 without line numbers

    // What the colouring takes a stretch of text for.
    enum class Role { Text, Tag, Attribute, Value, Entity, Comment, Directive, Server, Keyword };
    // How the text at a position shows.
    struct Look {
        Role role = Role::Text;
        QColor foreground;
        QColor paper;
        QString family;
        double pointSize = 0;
        bool italic = false;
        bool operator==(const Look &) const = default;
    };
    Look lookAt(int position); // colours the text up to there first
    // The marked tags and brackets as (position, length), in text order.
    QList<QPair<int, int>> pairMarks() const;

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
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A stretch that the lexer cannot tell, coloured over its styles: a style sheet's parts, an
    // include directive.
    struct Overlay {
        ByteSpan span;
        Role role;
        bool operator==(const Overlay &) const = default;
    };

    void keepSelectionsWhole();
    void applyColours();
    void applyMarginColours();
    void updateLineNumberWidth(bool always);
    void showFoldedLines();
    void revealSelection();
    QByteArray stylesIn(qsizetype from, qsizetype to) const;
    void updateMarks();
    void updateOverlays();
    QList<Overlay> styleSheetOverlays(QByteArrayView sheet, qsizetype offset);
    void clearIndicator(int indicator, ByteSpan span);
    const char *data() const;

    Encoding m_encoding;

    bool m_colouring = false;
    bool m_lineNumbers = false;
    int m_numberDigits = 0;
    // The look without colouring, to go back to.
    long m_plainLexer = 0;
    long m_plainFore = 0;
    long m_plainPaper = 0;
    long m_plainCaret = 0;
    // The pair marks follow the caret once it rests, so that typing never waits for them.
    QTimer *m_marksTimer = nullptr;
    QList<ByteSpan> m_marked;
    bool m_marksStale = true;    // the text changed since the marks were placed
    bool m_overlaysStale = true; // and since the overlays were
    ByteSpan m_overlaid;         // the stretch the overlays were last placed on
    QList<Overlay> m_overlays;
    QsciScintilla *m_sheetLexing = nullptr; // lexes style sheets with QScintilla's CSS lexer
    // The last few sheets lexed, newest first, their parts placed from the sheet's start: scrolling
    // through a sheet lexes it once.
    struct LexedSheet {
        QByteArray text;
        QList<Overlay> parts;
    };
    QList<LexedSheet> m_lexedSheets;
};
