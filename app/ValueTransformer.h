#pragma once
// A named, stateless conversion from a setting's value to what a label shows; preference labels
// look transformers up by name in the ValueTransformerRegistry.

#include <QVariant>
#include <optional>

class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;
    // An invalid result means "no value": the label shows nothing.
    virtual QVariant transformedValue(const QVariant& value) const = 0;

protected:
    // The integer a number holds when it converts to one without loss (20 and 20.0, not 20.5,
    // not the text "20", not NaN or a value beyond the 64-bit range).
    static std::optional<qint64> wholeNumber(const QVariant& value);
};
