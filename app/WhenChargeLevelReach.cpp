#include "app/WhenChargeLevelReach.h"

#include "foundation/Localization.h"

QVariant WhenChargeLevelReach::transformedValue(const QVariant& value) const {
    if (auto whole = wholeNumber(value))
        return Localization::text("When charge level reach") + " " + QString::number(*whole) + "%";
    return {};
}
