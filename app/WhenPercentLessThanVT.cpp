#include "app/WhenPercentLessThanVT.h"

#include "foundation/Localization.h"

QVariant WhenPercentLessThanVT::transformedValue(const QVariant& value) const {
    if (auto whole = wholeNumber(value))
        return Localization::text("When percent less than") + " " + QString::number(*whole) + "%";
    return {};
}
