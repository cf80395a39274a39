/*
 * Draws the battery symbol and an aeroplane icon as single-ink images. renderImage lays the
 * battery out in points, render paints it through drawFrame and, if a colour is given, passes it
 * to tinted. Pictures start as black templates whose transparency carries the shape, so a tint can
 * replace the ink without redrawing. They also carry a function that paints them again at another
 * pixel ratio, which keeps them sharp where scaling would blur them.
 */
#include "statusbar/StatusBarImageController.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
const QColor templateInk(0, 0, 0);

// A one-point frame drawn as filled rectangles, so it stays sharp at any whole pixel ratio.
void frameRect(QPainter& painter, const QRectF& outer) {
    // With odd-even filling the inner rectangle cancels the outer one, leaving only the ring: 22 ×
    // 12 outside and 20 × 10 inside give a border one point wide.
    QPainterPath path;
    path.addRect(outer);
    path.addRect(outer.adjusted(1, 1, -1, -1));
    path.setFillRule(Qt::OddEvenFill);
    painter.fillPath(path, templateInk);
}
} // namespace

StatusBarImageController::StatusBarImageController(qreal devicePixelRatio)
    : m_devicePixelRatio(devicePixelRatio) {}

void StatusBarImageController::drawStatusImage(QPainter& painter) {
    // The body spans x 0 to 22; the terminal adds x 22 to 24 and is centred, with 4 points above
    // and below it.
    frameRect(painter, QRectF(0, 0, 22, 12));
    painter.fillRect(QRectF(22, 4, 2, 4), templateInk);
}

void StatusBarImageController::drawBolt(QPainter& painter, const QRectF& box) {
    // Drawn in a 6 × 10 design box, scaled into `box`.
    static const QPointF shape[] = {{3.8, 0}, {0, 5.6},   {2.6, 5.6}, {1.8, 10},
                                    {6, 3.9}, {3.3, 3.9}, {4.6, 0}};
    QPolygonF polygon;
    for (const QPointF& p : shape)
        polygon << QPointF(box.left() + p.x() * box.width() / 6.0, box.top() + p.y() * box.height() / 10.0);
    // Antialiasing is for the slanted bolt only; restoring the painter keeps later rectangles
    // crisp.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(templateInk);
    painter.drawPolygon(polygon);
    painter.restore();
}

namespace {
QImage drawFrame(const StatusBarImageController::Geometry& geometry, bool bolt,
                 void (*drawOutline)(QPainter&), void (*drawBoltIn)(QPainter&, const QRectF&), qreal ratio) {
    // Rounded to whole pixels: 31 × 12 points at a ratio of 1.25 give 38.75 × 15, so 39 × 15
    // pixels.
    const QSize pixels(int(std::lround(geometry.viewSize.width() * ratio)),
                       int(std::lround(geometry.viewSize.height() * ratio)));
    QImage bitmap(pixels, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return {};
    // Set before the painter is opened, so that all drawing below is in points whatever the ratio.
    bitmap.setDevicePixelRatio(ratio);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    drawOutline(painter);
    if (geometry.fillBox.width() > 0 && geometry.fillBox.height() > 0)
        painter.fillRect(geometry.fillBox, templateInk);
    if (bolt)
        drawBoltIn(painter, geometry.bolt);
    return bitmap;
}
} // namespace

std::optional<StatusItem::Image> StatusBarImageController::render(const Geometry& geometry, bool bolt,
                                                                  std::optional<QColor> color,
                                                                  void (*drawOutline)(QPainter&)) const {
    const QImage bitmap = drawFrame(geometry, bolt, drawOutline, &drawBolt, m_devicePixelRatio);
    if (bitmap.isNull())
        return std::nullopt;
    StatusItem::Image image{bitmap, true, {}};
    // Everything is captured by value, so the function does not depend on this controller and may
    // be called after it is gone.
    image.render = [geometry, bolt, color, drawOutline](qreal ratio) {
        StatusItem::Image again{drawFrame(geometry, bolt, drawOutline, &drawBolt, ratio), true, {}};
        return color ? tinted(again, *color).image : again.image;
    };
    if (!color)
        return image;
    StatusItem::Image coloured = tinted(image, *color);
    // tinted returns an image without a render function, so it is carried over here; that function
    // applies the colour itself.
    coloured.render = image.render;
    return coloured;
}

std::optional<StatusItem::Image> StatusBarImageController::renderImage(int frame, bool bolt,
                                                                       std::optional<QColor> color) const {
    Geometry geometry;
    // The bolt stands beside the battery, not on it: 24 points of battery, a gap of 1 and 6 of
    // bolt make 31.
    geometry.viewSize = bolt ? QSizeF(31, 12) : QSizeF(24, 12);
    // `frame` is the fill's width in points. At 16 it ends at x = 19, two points from the border,
    // the same gap as on the left; zero or less draws no fill.
    geometry.fillBox = QRectF(3, 3, std::max(frame, 0), 6);
    geometry.bolt = QRectF(25, 1, 6, 10);
    return render(geometry, bolt, color, &drawStatusImage);
}

StatusItem::Image StatusBarImageController::tinted(const StatusItem::Image& image, const QColor& color) {
    // Only templates take a colour, so an image that is already tinted comes back unchanged.
    if (!image.isTemplate || image.isNull())
        return image;
    QImage copy = image.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy.setDevicePixelRatio(image.image.devicePixelRatio());
    {
        QPainter painter(&copy);
        // SourceIn takes the new colour but keeps the existing transparency, so the bolt's soft
        // edges stay soft.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), copy.deviceIndependentSize()), color);
    }
    return {copy, false, {}};
}

namespace {
QImage drawFlightModeIcon(qreal devicePixelRatio) {
    QImage bitmap(QSize(int(std::lround(16 * devicePixelRatio)), int(std::lround(16 * devicePixelRatio))),
                  QImage::Format_ARGB32_Premultiplied);
    bitmap.setDevicePixelRatio(devicePixelRatio);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(templateInk);
    // An aeroplane seen from above, nose up: fuselage, wings and tail plane.
    QPainterPath plane;
    plane.addRoundedRect(QRectF(7, 1, 2, 14), 1, 1);
    // Wings and tail mirror each other about x = 8, the middle of the 16-point box: a left x of
    // 4.5 pairs with 11.5. Change both sides together.
    plane.moveTo(7, 6);
    plane.lineTo(1, 9.5);
    plane.lineTo(1, 10.5);
    plane.lineTo(7, 9);
    plane.moveTo(9, 6);
    plane.lineTo(15, 9.5);
    plane.lineTo(15, 10.5);
    plane.lineTo(9, 9);
    plane.moveTo(7, 12.5);
    plane.lineTo(4.5, 14.5);
    plane.lineTo(4.5, 15);
    plane.lineTo(8, 14.2);
    plane.moveTo(9, 12.5);
    plane.lineTo(11.5, 14.5);
    plane.lineTo(11.5, 15);
    plane.lineTo(8, 14.2);
    plane.setFillRule(Qt::WindingFill);
    painter.drawPath(plane);
    return bitmap;
}
} // namespace

StatusItem::Image StatusBarImageController::flightModeIcon(qreal devicePixelRatio) {
    // The drawing function doubles as the render function, so another ratio gets a fresh drawing.
    return {drawFlightModeIcon(devicePixelRatio), true, &drawFlightModeIcon};
}
