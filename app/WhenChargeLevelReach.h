#pragma once
// Label text "When charge level reach N%" for a whole percentage; looked up at each call.

#include "app/ValueTransformer.h"

class WhenChargeLevelReach : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
};
