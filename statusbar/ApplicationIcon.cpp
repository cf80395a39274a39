#include "statusbar/ApplicationIcon.h"

#include <QWidget>

QIcon ApplicationIcon::generic() {
    static const QIcon fallback(QStringLiteral(":/images/GenericApplication.svg"));
    return QIcon::fromTheme(QStringLiteral("application-x-executable"), fallback);
}

QIcon ApplicationIcon::orGeneric(const QIcon& icon) {
    // A theme name that the theme cannot resolve gives an icon without sizes: as good as none.
    if (icon.isNull() || icon.pixmap(16).isNull())
        return generic();
    return icon;
}

QPixmap ApplicationIcon::pixmap(const QIcon& icon, int size, const QWidget* forWidget) {
    const qreal ratio = forWidget ? forWidget->devicePixelRatioF() : 1.0;
    return orGeneric(icon).pixmap(QSize(size, size), ratio);
}
