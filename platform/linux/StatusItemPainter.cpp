#include "platform/linux/StatusItemPainter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <cmath>

QColor StatusItemPainter::foregroundColor() {
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QImage StatusItemPainter::hostImage(const StatusItem::Image& image, const QColor& foreground) {
    if (image.isNull() || !image.isTemplate)
        return image.image;
    QImage tinted = image.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), tinted.deviceIndependentSize()), foreground);
    return tinted;
}

QImage StatusItemPainter::composeTitleAndIcon(const QString& title, const QFont& font, const QImage& icon,
                                              const QColor& foreground) {
    const qreal dpr = icon.isNull() ? 1.0 : icon.devicePixelRatio();
    const QSizeF iconSize = icon.isNull() ? QSizeF() : icon.deviceIndependentSize();
    const QFontMetricsF metrics(font);
    const qreal textWidth = title.isEmpty() ? 0 : std::ceil(metrics.horizontalAdvance(title));
    const qreal height = std::max(iconSize.height(), std::ceil(metrics.height()));
    const qreal width = textWidth + iconSize.width();
    if (width <= 0 || height <= 0)
        return {};
    QImage out(QSize(int(std::ceil(width * dpr)), int(std::ceil(height * dpr))),
               QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (textWidth > 0) {
        painter.setFont(font);
        painter.setPen(foreground);
        painter.drawText(QRectF(0, 0, textWidth, height), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    if (!icon.isNull())
        painter.drawImage(QPointF(textWidth, (height - iconSize.height()) / 2), icon);
    return out;
}
