#pragma once
// Label text "When battery capacity less than N%" for a whole percentage; looked up at each call.

#include "app/ValueTransformer.h"

class WhenBatteryCapacityLessThen : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
};
