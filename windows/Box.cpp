/*
 * Paints the panel by hand from the palette and offers mouse events to m_mover first, falling back
 * to QFrame for those it does not take.
 */
#include "windows/Box.h"

#include <QMouseEvent>
#include <QPainter>

Box::Box(QWidget* parent)
    : QFrame(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void Box::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlpha(240);
    QColor rim = palette().color(QPalette::WindowText);
    rim.setAlpha(40);
    painter.setPen(QPen(rim, 1));
    painter.setBrush(fill);
    // A pen 1 wide straddles its path, so the half-pixel inset keeps the rim inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

void Box::mousePressEvent(QMouseEvent* event) {
    if (!m_mover.press(this, event))
        QFrame::mousePressEvent(event);
}

void Box::mouseMoveEvent(QMouseEvent* event) {
    if (!m_mover.move(this, event))
        QFrame::mouseMoveEvent(event);
}

void Box::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_mover.release(event))
        QFrame::mouseReleaseEvent(event);
}
