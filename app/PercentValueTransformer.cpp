/*
 * Turns a whole number into percent text and anything that wholeNumber refuses into an invalid
 * QVariant.
 */
#include "app/PercentValueTransformer.h"

QVariant PercentValueTransformer::transformedValue(const QVariant& value) const {
    if (auto whole = wholeNumber(value))
        return QString::number(*whole) + "%";
    return {};
}
