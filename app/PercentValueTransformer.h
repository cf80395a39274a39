#pragma once
// A whole number followed by "%", e.g. "20%"; not localized.

#include "app/ValueTransformer.h"

class PercentValueTransformer : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
};
