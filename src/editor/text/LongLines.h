// SPDX-License-Identifier: GPL-3.0-or-later
// Lines too long for the text box to lay out at a key's pace. QScintilla measures every character
// of a line before it draws any of it, through Qt's text layout, about a third of a microsecond a
// character: a 50 MB line of minified markup held the window 15 s when opened and again after every
// key typed on it. While the text holds a line longer than Limit, the text box styles the text
// itself (no lexer, so no colouring or folding): Shown bytes of each such line are drawn, around
// the cursor on the cursor's line and from the start on the others, and the rest of the line takes
// a style that is not drawn, and so not measured. A boxed note under the line says so. The text
// itself is untouched: it is all there to search, copy and save. Once no line is that long, the
// colouring comes back as it was.
#pragma once

#include <QObject>

class TextBox;

class LongLines : public QObject
{
    Q_OBJECT
public:
    // A line over a megabyte is over a third of a second to lay out, for each key typed on it.
    static constexpr qsizetype Limit = 1 << 20;
    // 32 KB take about 10 ms to lay out.
    static constexpr qsizetype Shown = 1 << 15;
    // The styles this takes while it is on: the drawn text and the text left out.
    static constexpr int DrawnStyle = 0;
    static constexpr int LeftOutStyle = 1;

    explicit LongLines(TextBox *box);
    bool active() const { return m_active; }
    // The first and last byte drawn of a long line (the whole line for a shorter one).
    QPair<long, long> drawnPart(long line) const;

Q_SIGNALS:
    // The text box's lexer is the program's own while this is on; MarkupColouring sets it.
    void activeChanged(bool on);

private:
    void changed(int position, int type, int length);
    void recheck();
    void setActive(bool on);
    void styleNeeded(long end);
    void styleLines(long first, long last);
    void followCaret();
    void moveDrawnPart();
    void placeDrawnPart();
    void noteLine(long line);
    long lineLength(long line) const;

    TextBox *m_box;
    bool m_active = false;
    bool m_recheckPending = false;
    bool m_movePending = false;
    // The drawn part of the cursor's long line, bytes from and to; -1 for none.
    long m_from = -1;
    long m_to = -1;
};
