/*
 * Paints a disc with a pale rim that lets mouse events through, and repaints when its colour
 * changes.
 */
#include "windows/CircleView.h"

#include <QPainter>

CircleView::CircleView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CircleView::setColor(const QColor& color) {
    m_color = color;
    update();
}

void CircleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A light rim keeps the mark readable on dark and light docks alike.
    const qreal rim = qMax(1.0, width() / 12.0);
    // The pen is centred on the outline, so half a rim of inset keeps the stroke inside the
    // widget: 1 for a width of 24.
    const QRectF disc = QRectF(rect()).adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2);
    painter.setPen(QPen(QColor(255, 255, 255, 230), rim));
    painter.setBrush(m_color);
    painter.drawEllipse(disc);
}
