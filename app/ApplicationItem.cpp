/*
 * Supplies an item's icon, null when no application is known, and the one-line text that the
 * battery report prints per item.
 */
#include "app/ApplicationItem.h"

QIcon ApplicationItem::icon() const {
    return application ? application->icon() : QIcon();
}

QString ApplicationItem::description() const {
    // Concatenated, not arg()-formatted: a name may contain "%1".
    return QStringLiteral("pid: ") + pid + QStringLiteral(", name: ") + name + QStringLiteral(", power: ") +
           QString::number(power) + QStringLiteral(", cpu: ") + QString::number(cpu);
}
