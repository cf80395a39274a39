#include "app/ValueTransformer.h"

#include "foundation/VariantNumber.h"

std::optional<qint64> ValueTransformer::wholeNumber(const QVariant& value) {
    return VariantNumber::wholeNumber(value);
}
