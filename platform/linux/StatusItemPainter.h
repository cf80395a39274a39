#pragma once
// Turns a status item's image and title into the pixels a Linux host can show: template images
// take the panel's foreground colour; hosts that draw no label get the title drawn into the icon.

#include "platform/StatusItem.h"

#include <QColor>
#include <QList>

class StatusItemPainter {
public:
    // Heights in pixels of the icons given to hosts; each picks the one that suits its panel.
    static const QList<int>& iconHeights();
    // The colour template images take (see PanelForeground).
    static QColor foregroundColor();
    static QImage hostImage(const StatusItem::Image& image, const QColor& foreground);
    // Side by side: the title left of the image (a title's trailing space is the gap), for trays
    // that show an icon as wide as it is. Square: the title above the image, both shrunk to fit a
    // square, for hosts that fit every icon into one (xfce4-panel, KDE Plasma).
    enum class Layout { sideBySide, square };
    // The icon drawn `height` pixels high (at pixel ratio 1): the image drawn again at a ratio
    // that fits, with `title` in `font`'s family when not empty. Without a title the image alone,
    // at a whole ratio where it fits.
    static QImage iconAtHeight(const StatusItem::Image& image, const QString& title, const QFont& font,
                               const QColor& foreground, int height, Layout layout = Layout::sideBySide);
};
