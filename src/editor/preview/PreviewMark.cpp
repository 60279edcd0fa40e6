// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/preview/PreviewMark.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

// Lays an outline over a view and lets it fade. flash() stores the rectangle and restarts one
// animation, whose falling value becomes the alpha paintEvent() draws with; at its end the widget
// hides but m_rect stays. shift() only moves that rectangle, and the event filter keeps the
// overlay as large as its parent.
PreviewMark::PreviewMark(QWidget *view) : QWidget(view)
{
    setObjectName(QStringLiteral("PreviewMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    view->installEventFilter(this);
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    m_fade->setDuration(FadeTime);
    m_fade->setEasingCurve(QEasingCurve::InQuad);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_strength = value.toDouble();
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, &QWidget::hide);
}

void PreviewMark::flash(const QRect &rect)
{
    m_rect = rect;
    setGeometry(parentWidget()->rect());
    raise();
    show();
    // start() does nothing while the animation runs, so a fade under way is stopped first.
    // Stopping it midway emits no finished, so the widget stays shown.
    m_fade->stop();
    m_strength = 1;
    m_fade->start();
    update();
}

void PreviewMark::shift(const QPoint &by)
{
    m_rect.translate(by);
    update();
}

void PreviewMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = palette().color(QPalette::Highlight);
    colour.setAlphaF(float(m_strength));
    // The stroke reaches 1.5 to each side of its path: drawn 2.5 outside the element, it leaves a
    // gap of 1.
    painter.setPen(QPen(colour, 3));
    painter.setBrush(Qt::NoBrush);
    // Just outside the element, so its own edge stays visible; within the view where it is larger.
    painter.drawRoundedRect(
        QRectF(m_rect).adjusted(-2.5, -2.5, 2.5, 2.5).intersected(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5)), 3, 3);
}

bool PreviewMark::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
