/*
 * Renders a status item's picture and title into plain pixel images of a requested height. The
 * work runs in stages: choose a ratio, redraw or scale the picture at it, tint it if it is a
 * template, then compose it with the text on a transparent canvas. Both layouts share the drawing
 * and tinting helpers and differ in how they size the picture and place the title. Nothing is kept
 * between calls except the fixed list of heights.
 */
#include "platform/linux/StatusItemPainter.h"

#include "platform/linux/PanelForeground.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
// The ratio at which an image `designHeight` points high fits `height` pixels: whole numbers,
// so that one-point lines stay one pixel wide, unless even ratio 1 is too tall.
qreal ratioFor(qreal designHeight, int height) {
    // A 16-point image at height 48 gives 3 and fills it; a 22-point image at height 16 gets 16 /
    // 22, about 0.73.
    const qreal whole = std::max<qreal>(1, std::floor(height / 16.0));
    if (designHeight <= 0 || designHeight * whole <= height)
        return whole;
    return height / designHeight;
}

// Horizontal battery frames are at most this wide for their height (the charging frame, 31 × 12):
// one ratio for all of them keeps the battery one size when the bolt comes and goes.
constexpr qreal widestAspect = 31.0 / 12.0;

QImage drawnAtRatio(const StatusItem::Image& image, qreal ratio) {
    QImage drawn;
    if (image.render)
        drawn = image.render(ratio);
    // Covers both an image without a render function and one whose function returned nothing: the
    // stored bitmap is scaled instead.
    if (drawn.isNull()) {
        const QSizeF size = image.image.deviceIndependentSize() * ratio;
        drawn = image.image.scaled(size.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // From here on width() and height() must equal the size painted; a ratio of 2 left on the
    // image would make drawImage paint it at half size.
    drawn.setDevicePixelRatio(1);
    return drawn;
}

QImage drawnAt(const StatusItem::Image& image, int height) {
    return drawnAtRatio(image, ratioFor(image.image.deviceIndependentSize().height(), height));
}

// Swaps the pixels in a copy so that the template flag travels with them into hostImage, which
// decides whether to tint.
QImage tintedAt(const StatusItem::Image& image, QImage drawn, const QColor& foreground) {
    StatusItem::Image copy = image;
    copy.image = std::move(drawn);
    return StatusItemPainter::hostImage(copy, foreground);
}

QImage squareIcon(const StatusItem::Image& image, const QString& title, const QFont& font,
                  const QColor& foreground, int side) {
    QImage out(QSize(side, side), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    int iconHeight = 0;
    if (!image.isNull()) {
        const qreal designHeight = std::max<qreal>(1, image.image.deviceIndependentSize().height());
        // The lower part of the square at most; the title takes the rest.
        const qreal ratio = std::min(side * 0.45 / designHeight, side / (designHeight * widestAspect));
        // With side 48 and a 12-point image the width bound wins: 48 / 31, about 1.55, against
        // 1.8. A 31 × 12 frame then spans the square and is about 19 high.
        const QImage icon = tintedAt(image, drawnAtRatio(image, ratio), foreground);
        iconHeight = icon.height();
        painter.drawImage(QPoint((side - icon.width()) / 2, side - iconHeight), icon);
    }
    const QString text = title.trimmed();
    if (text.isEmpty())
        return out;
    // One pixel separates title and icon; without an icon the title has the full side.
    const int textHeight = side - iconHeight - (iconHeight > 0 ? 1 : 0);
    QFont textFont(font.family());
    textFont.setBold(true);
    int pixelSize = std::max(6, int(textHeight * 0.95));
    // Shrinks until the title fits the width. Size 6 is the floor and is accepted unmeasured, so
    // the size is set again after the loop.
    for (; pixelSize > 6; --pixelSize) {
        textFont.setPixelSize(pixelSize);
        if (QFontMetricsF(textFont).horizontalAdvance(text) <= side)
            break;
    }
    textFont.setPixelSize(pixelSize);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(textFont);
    painter.setPen(foreground);
    painter.drawText(QRectF(0, 0, side, textHeight), Qt::AlignCenter, text);
    return out;
}
} // namespace

const QList<int>& StatusItemPainter::iconHeights() {
    static const QList<int> heights{16, 22, 24, 32, 48};
    return heights;
}

QColor StatusItemPainter::foregroundColor() {
    return PanelForeground::color();
}

QImage StatusItemPainter::hostImage(const StatusItem::Image& image, const QColor& foreground) {
    if (image.isNull() || !image.isTemplate)
        return image.image;
    QImage tinted = image.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    // SourceIn keeps each pixel's alpha and replaces its colour, so soft edges survive the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), tinted.deviceIndependentSize()), foreground);
    return tinted;
}

QImage StatusItemPainter::iconAtHeight(const StatusItem::Image& image, const QString& title,
                                       const QFont& font, const QColor& foreground, int height,
                                       Layout layout) {
    // A blank title has nothing to stack, so the square layout then continues below and the result
    // may not be square.
    if (layout == Layout::square && !title.trimmed().isEmpty())
        return squareIcon(image, title, font, foreground, height);
    QImage icon;
    if (!image.isNull())
        icon = tintedAt(image, drawnAt(image, height), foreground);
    QFont textFont(font.family());
    textFont.setPixelSize(std::max(9, int(std::lround(height * 0.58))));
    const QFontMetricsF metrics(textFont);
    // Rounded up so the last glyph is not cut; a trailing space counts towards the width.
    const int textWidth = title.isEmpty() ? 0 : int(std::ceil(metrics.horizontalAdvance(title)));
    const int width = textWidth + (icon.isNull() ? 0 : icon.width());
    // With neither text nor picture the result is a null image, which callers have to check for.
    if (width <= 0 || height <= 0)
        return {};
    QImage out(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (textWidth > 0) {
        painter.setFont(textFont);
        painter.setPen(foreground);
        painter.drawText(QRectF(0, 0, textWidth, height), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    if (!icon.isNull())
        painter.drawImage(QPoint(textWidth, (height - icon.height()) / 2), icon);
    return out;
}
