#pragma once
// Label text "When percent less than N%" for a whole percentage; looked up at each call.

#include "app/ValueTransformer.h"

class WhenPercentLessThanVT : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
};
