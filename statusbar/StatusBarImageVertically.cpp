/*
 * Draws the upright battery on a 10 by 17 canvas, or 17 by 17 when a bolt stands to its right.
 */
#include "statusbar/StatusBarImageVertically.h"

#include <QPainter>
#include <QPainterPath>

void StatusBarImageVertically::drawStatusImageLightVertical(QPainter& painter) {
    const QColor ink(0, 0, 0);
    painter.fillRect(QRectF(3, 0, 4, 2), ink);
    // The odd-even rule leaves the inner rectangle empty, so the body is a one-point wall around
    // the fill.
    QPainterPath body;
    body.addRect(QRectF(0, 2, 10, 15));
    body.addRect(QRectF(1, 3, 8, 13));
    body.setFillRule(Qt::OddEvenFill);
    painter.fillPath(body, ink);
}

std::optional<StatusItem::Image> StatusBarImageVertically::renderImage(int frame, bool bolt,
                                                                       std::optional<QColor> color) const {
    Geometry geometry;
    geometry.viewSize = bolt ? QSizeF(17, 17) : QSizeF(10, 17);
    // Frame 8 fills y 7 to 15; a negative frame draws none.
    const int height = std::max(frame, 0);
    // The fill keeps its bottom edge and grows upwards.
    geometry.fillBox = QRectF(2, 15 - height, 6, height);
    geometry.bolt = QRectF(11, 4, 6, 10);
    return render(geometry, bolt, color, &drawStatusImageLightVertical);
}
