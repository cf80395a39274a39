/*
 * Runs one table of QVariant values through both number readers and compares each answer,
 * including the refusals. The rows sit mostly at the edges: the ends of the 64-bit range,
 * fractions, Booleans, text and values that are not finite.
 */
#include "foundation/VariantNumber.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// An empty optional means that this reader must refuse the value.
struct NumberCase {
    const char* name;
    QVariant value;
    std::optional<qint64> integer;
    std::optional<qint64> wholeNumber;
};

class VariantNumberReads : public testing::TestWithParam<NumberCase> {};

// One rule for what is a number; the two readers differ only in a fraction and a Boolean.
TEST_P(VariantNumberReads, OneRuleForBothReaders) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(VariantNumber::integer(c.value), c.integer);
    EXPECT_EQ(VariantNumber::wholeNumber(c.value), c.wholeNumber);
}

constexpr qint64 maxInt = std::numeric_limits<qint64>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, VariantNumberReads,
    testing::Values(
        NumberCase{"integer", QVariant(qint64(20)), 20, 20},
        NumberCase{"smallIntegerType", QVariant::fromValue<short>(-3), -3, -3},
        NumberCase{"wholeReal", QVariant(20.0), 20, 20},
        NumberCase{"fractionTruncatesTowardZero", QVariant(-20.7), -20, std::nullopt},
        NumberCase{"boolean", QVariant(true), 1, std::nullopt},
        NumberCase{"largestUnsignedThatFits", QVariant::fromValue<quint64>(quint64(maxInt)), maxInt, maxInt},
        NumberCase{"unsignedBeyondTheRange", QVariant::fromValue<quint64>(quint64(maxInt) + 1), std::nullopt,
                   std::nullopt},
        NumberCase{"realBeyondTheRange", QVariant(9223372036854775808.0), std::nullopt, std::nullopt},
        NumberCase{"notANumber", QVariant(std::nan("")), std::nullopt, std::nullopt},
        NumberCase{"infinity", QVariant(std::numeric_limits<double>::infinity()), std::nullopt, std::nullopt},
        NumberCase{"text", QVariant(QStringLiteral("20")), std::nullopt, std::nullopt},
        NumberCase{"nothing", QVariant(), std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

} // namespace
