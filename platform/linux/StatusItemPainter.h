#pragma once
// Turns a status item's image and title into the pixels a Linux host can show: template images
// take the foreground colour; trays that only show an icon get the title drawn into it.

#include "platform/StatusItem.h"

#include <QColor>

class StatusItemPainter {
public:
    // The desktop's foreground colour, used for template images.
    static QColor foregroundColor();
    static QImage hostImage(const StatusItem::Image& image, const QColor& foreground);
    // Title (left, in `font`) and icon (right) side by side, at the icon's pixel ratio.
    static QImage composeTitleAndIcon(const QString& title, const QFont& font, const QImage& icon,
                                      const QColor& foreground);
};
