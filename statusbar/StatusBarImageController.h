#pragma once
// Renders one frame of the horizontal battery icon: outline, a fill as wide as the frame number
// and an optional bolt. Frames are template images unless a colour is given. Rendered at a
// fixed device pixel ratio so that every edge falls on a pixel.

#include "platform/StatusItem.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <optional>

class QPainter;

class StatusBarImageController {
public:
    explicit StatusBarImageController(qreal devicePixelRatio = 2.0);
    virtual ~StatusBarImageController() = default;

    // Frame `frame` of 16; the fill is `frame` points wide.
    virtual std::optional<StatusItem::Image> renderImage(int frame, bool bolt,
                                                         std::optional<QColor> color) const;

    qreal devicePixelRatio() const { return m_devicePixelRatio; }

    // A coloured copy of a template image; other images come back unchanged.
    static StatusItem::Image tinted(const StatusItem::Image& image, const QColor& color);
    // The flight-mode item's icon, a template.
    static StatusItem::Image flightModeIcon(qreal devicePixelRatio);

    static QColor paletteGreen() { return QColor(83, 215, 105); }
    static QColor paletteOrange() { return QColor(253, 148, 38); }
    static QColor paletteRed() { return QColor(252, 97, 103); }

    struct Geometry {
        QSizeF viewSize;
        QRectF fillBox;
        QRectF bolt;
    };

protected:
    std::optional<StatusItem::Image> render(const Geometry& geometry, bool bolt, std::optional<QColor> color,
                                            void (*drawOutline)(QPainter&)) const;
    static void drawBolt(QPainter& painter, const QRectF& box);

private:
    static void drawStatusImage(QPainter& painter);

    qreal m_devicePixelRatio;
};
