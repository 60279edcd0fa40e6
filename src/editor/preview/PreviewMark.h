// SPDX-License-Identifier: GPL-3.0-or-later
// The outline that marks an element of the preview for a moment and fades. It is a widget of the
// editor's own laid over the browser view, so the page has no part in it: nothing is added to the
// page, and its layout stays as it was. Which element, and where it is, PreviewFollower finds out.
#pragma once

#include <QRect>
#include <QWidget>

class QVariantAnimation;

class PreviewMark : public QWidget
{
    Q_OBJECT
public:
    // Lies over view, as large as it, and lets every mouse event through to it.
    explicit PreviewMark(QWidget *view);

    // Outlines rect (in the view's coordinates) and starts the fade.
    void flash(const QRect &rect);
    // Moves the outline along as the page scrolls under it.
    void shift(const QPoint &by);
    // Where the outline was last drawn, in the view's coordinates; it stays after the fade.
    QRect markedRect() const { return m_rect; }

    static constexpr int FadeTime = 1500; // milliseconds from full colour to gone

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVariantAnimation *m_fade = nullptr;
    QRect m_rect;
    double m_strength = 0; // 1 when just drawn, 0 when faded
};
