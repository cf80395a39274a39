/*
 * Gives a label only when wholeNumber accepts the value; otherwise the result is an invalid
 * QVariant.
 */
#include "app/RedColorWarnsChargeBelowVT.h"

#include "foundation/Localization.h"

QVariant RedColorWarnsChargeBelowVT::transformedValue(const QVariant& value) const {
    if (auto whole = wholeNumber(value))
        return Localization::text("Red color warns of charge below") + " " + QString::number(*whole) + "%";
    return {};
}
