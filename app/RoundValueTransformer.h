#pragma once
// Rounds a number to the nearest integer, halves away from zero.

#include "app/ValueTransformer.h"

class RoundValueTransformer : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
};
