#pragma once
// Strict readings of numbers held in a QVariant (property lists, settings, platform
// dictionaries): a value counts only when it is exactly of the expected kind.

#include <QVariant>
#include <optional>

class VariantNumber {
public:
    // Any integer type that fits 64 bits, or a finite real without a fractional part.
    static std::optional<qint64> wholeNumber(const QVariant& value);
    // Any integer or real type with a finite value.
    static std::optional<double> real(const QVariant& value);
};
