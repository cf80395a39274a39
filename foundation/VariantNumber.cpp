/*
 * Turns a QVariant into a number, or nullopt, by looking at its stored type before converting, so
 * text such as "12" is refused although QVariant could parse it. wholeNumber() builds on integer()
 * and adds a check for loss, while real() applies its own type test.
 */
#include "foundation/VariantNumber.h"

#include <cmath>
#include <limits>

namespace {
bool isIntegerType(int type) {
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isReal(int type) {
    return type == QMetaType::Double || type == QMetaType::Float;
}

} // namespace

std::optional<qint64> VariantNumber::integer(const QVariant& value) {
    const int type = value.typeId();
    // Handled apart because a value above the signed maximum, such as 2^63, would turn negative in
    // toLongLong().
    if (type == QMetaType::ULongLong) {
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.toLongLong();
    }
    if (isIntegerType(type))
        return value.toLongLong();
    if (type == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (isReal(type)) {
        // -3.9 becomes -3. NaN and the infinities pass through trunc() and are refused below;
        // -2^63 itself is accepted.
        const double d = std::trunc(value.toDouble());
        // 2^63 is the first double beyond qint64; everything below it in magnitude converts exactly
        // once it has no fractional part.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    return std::nullopt;
}

std::optional<qint64> VariantNumber::wholeNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return std::nullopt;
    const std::optional<qint64> n = integer(value);
    // 2.5 was truncated to 2, which differs from 2.5, so it is refused; 3.0 passes.
    if (n && isReal(value.typeId()) && static_cast<double>(*n) != value.toDouble())
        return std::nullopt;
    return n;
}

std::optional<double> VariantNumber::real(const QVariant& value) {
    const int type = value.typeId();
    if (!isIntegerType(type) && !isReal(type))
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}
