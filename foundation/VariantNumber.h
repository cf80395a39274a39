#pragma once
// Strict readings of numbers held in a QVariant (property lists, settings, platform
// dictionaries). One rule decides which variants are numbers: the integer types that fit 64 bits,
// Booleans, and finite reals; text and anything else never is.

#include <QVariant>
#include <optional>

class VariantNumber {
public:
    // What the settings store reads for an integer setting: an integer type that fits 64 bits, a
    // Boolean as 0 or 1, or a finite real inside the 64-bit range truncated toward zero.
    static std::optional<qint64> integer(const QVariant& value);
    // The same reading where an integer counts only when it converts without loss: an integer
    // type, or a real without a fractional part; no Boolean.
    static std::optional<qint64> wholeNumber(const QVariant& value);
    // Any integer or real type with a finite value.
    static std::optional<double> real(const QVariant& value);
};
