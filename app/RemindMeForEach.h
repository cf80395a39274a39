#pragma once
// Label text "Remind me for each N% drop" for a whole percentage; looked up at each call.

#include "app/ValueTransformer.h"

class RemindMeForEach : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
};
