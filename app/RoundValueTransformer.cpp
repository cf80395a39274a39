#include "app/RoundValueTransformer.h"

#include <cmath>

QVariant RoundValueTransformer::transformedValue(const QVariant& value) const {
    if (auto whole = wholeNumber(value))
        return QVariant::fromValue<qint64>(*whole);
    if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
        return {};
    const double d = value.toDouble();
    // llround is undefined for NaN and for results beyond the 64-bit range: no value instead.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
        return {};
    return QVariant::fromValue<qint64>(std::llround(d));
}
