#pragma once
// Label text "Red color warns of charge below N%" for a whole percentage; looked up at each call.

#include "app/ValueTransformer.h"

class RedColorWarnsChargeBelowVT : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
};
