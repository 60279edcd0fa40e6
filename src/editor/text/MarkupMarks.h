// SPDX-License-Identifier: GPL-3.0-or-later
// The marks drawn over a coloured text box: the tag and bracket pairs around the caret, once it
// rests, and the overlays the HTML lexer cannot tell (a style sheet's parts, lexed with QScintilla's
// CSS lexer on a hidden editor, and include directives), placed on what is shown. All of it changes
// how the text shows, never the text. MarkupColouring switches it on and off with the colouring.
#pragma once

#include "core/html/MarkupScan.h"
#include "editor/text/MarkupStyles.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>

class QsciScintilla;
class QTimer;
class TextBox;

class MarkupMarks : public QObject
{
    Q_OBJECT
public:
    explicit MarkupMarks(TextBox *box);

    void setOn(bool on);
    // The marked tags and brackets as (position, length), in text order.
    QList<QPair<int, int>> pairMarks() const;
    // Places the pair marks again once the caret has rested (the text or the box changed).
    void schedule();

private:
    struct Overlay {
        ByteSpan span;
        MarkupRole role;
        bool operator==(const Overlay &) const = default;
    };
    void updateMarks();
    void updateOverlays();
    QList<Overlay> styleSheetOverlays(QByteArrayView sheet, qsizetype offset);
    QByteArray stylesIn(qsizetype from, qsizetype to) const;
    void clearIndicator(int indicator, ByteSpan span);

    TextBox *m_box;
    bool m_on = false;
    // The pair marks follow the caret once it rests, so that typing never waits for them.
    QTimer *m_timer = nullptr;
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
