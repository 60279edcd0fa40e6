// SPDX-License-Identifier: GPL-3.0-or-later
// How a text box shows markup (and style sheets and scripts): QScintilla's HTML lexer with the colours of MarkupStyles,
// the fold margin and the pair marks (MarkupMarks) when the colouring is on, and the line-number margin. Switching any
// of it changes how the text shows, never the text; the text itself is TextBox's. A text with a line too long
// to lay out shows plain while it has one (LongLines).
#pragma once

#include "core/files/DocumentName.h"
#include "editor/text/MarkupStyles.h"

#include <QList>
#include <QObject>
#include <QPair>

class LongLines;
class MarkupMarks;
class SettingsStore;
class TextBox;

class MarkupColouring : public QObject
{
    Q_OBJECT
public:
    explicit MarkupColouring(TextBox *box);

    // Colouring (with the pair marks and the fold margin) and line numbers as the settings say.
    void applyOptions(const SettingsStore &settings);
    void setMarkupColouring(bool on);
    bool markupColouring() const { return m_colouring; }
    // A page is coloured as markup with pair marks and folding; a style sheet as CSS and a script
    // as JavaScript, with neither.
    void setKind(DocumentKind kind);
    DocumentKind kind() const { return m_kind; }
    void setLineNumbers(bool on);
    bool lineNumbers() const { return m_lineNumbers; }
    int lineNumberWidth() const; // pixels; 0 without line numbers

    TextLook lookAt(int position); // colours the text up to there first
    // The marked tags and brackets as (position, length), in text order.
    QList<QPair<int, int>> pairMarks() const;

    // The text box tells of its new palette and size.
    void paletteChanged();
    void resized();

private:
    void applyLook();
    void startLexing();
    void stopLexing();
    void applyColours();
    void applyMarginColours();
    void updateLineNumberWidth(bool always);
    void showFoldedLines();
    void setLexer();
    MarkupRole roleOf(int style) const;

    TextBox *m_box;
    MarkupMarks *m_marks;
    LongLines *m_longLines;
    bool m_colouring = false;
    bool m_lexing = false; // colouring on and no line too long for it
    DocumentKind m_kind = DocumentKind::Page;
    bool m_lineNumbers = false;
    int m_numberDigits = 0;
    // The look without colouring, to go back to.
    long m_plainLexer = 0;
    long m_plainFore = 0;
    long m_plainPaper = 0;
    long m_plainCaret = 0;
};
