#include "app/WhenBatteryCapacityLessThen.h"

#include "foundation/Localization.h"

QVariant WhenBatteryCapacityLessThen::transformedValue(const QVariant& value) const {
    if (auto whole = wholeNumber(value))
        return Localization::text("When battery capacity less than") + " " + QString::number(*whole) + "%";
    return {};
}
