/*
 * Feeds one table of QVariant inputs to the label transformers and checks each result against the
 * two expectations stored with the input. The parameterised test gets a freshly filled registry
 * from its fixture, looks transformers up by name and runs the rounding one first, then the six
 * that build text. Two plain tests pin the registration order and the rounding of halves. The last
 * test drives the whole-number validator on its own and counts its beeps.
 */
#include "app/OnlyIntegerValueFormatter.h"
#include "app/ValueTransformerRegistry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct Input {
    const char* name;
    QVariant value;
    // Empty means the text transformers must return an invalid QVariant. It is kept apart from
    // rounded because 20.5 rounds to 21 but gives no text.
    std::optional<qint64> whole;   // what the text transformers show
    std::optional<qint64> rounded; // what RoundValueTransformer gives
};

// The rows mark where conversion must stop. The text "20" and the boolean true yield nothing,
// although QVariant itself could convert both to integers. 1e20 lies beyond the qint64 maximum of
// about 9.2e18, so it has no rounded value either.
const std::vector<Input> inputs = {
    {"integer20", 20, 20, 20},
    {"double20", 20.0, 20, 20},
    {"double20point5", 20.5, std::nullopt, 21},
    {"text20", QString("20"), std::nullopt, std::nullopt},
    {"none", QVariant(), std::nullopt, std::nullopt},
    {"zero", 0, 0, 0},
    {"minus5", -5, -5, -5},
    {"minus2point5", -2.5, std::nullopt, -3},
    {"hugeDouble", 1e20, std::nullopt, std::nullopt},
    {"hugeInteger", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(),
     std::numeric_limits<qint64>::max()},
    {"beyondInteger", QVariant::fromValue<quint64>(std::numeric_limits<quint64>::max()), std::nullopt,
     std::nullopt},
    {"nan", std::nan(""), std::nullopt, std::nullopt},
    {"infinity", std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt},
    {"boolean", true, std::nullopt, std::nullopt},
};

struct TextTransformer {
    const char* name;
    QString prefix; // key text and one space, or nothing
    QString suffix;
};

const std::vector<TextTransformer> textTransformers = {
    {"PercentValueTransformer", "", "%"},
    {"WhenPercentLessThanVT", "When percent less than ", "%"},
    {"RedColorWarnsChargeBelowVT", "Red color warns of charge below ", "%"},
    {"WhenBatteryCapacityLessThen", "When battery capacity less than ", "%"},
    {"RemindMeForEach", "Remind me for each ", "% drop"},
    {"WhenChargeLevelReach", "When charge level reach ", "%"},
};

class ValueTransformerTest : public ::testing::TestWithParam<Input> {
protected:
    void SetUp() override { ValueTransformerRegistry::registerLabelTransformers(registry); }
    ValueTransformerRegistry registry;
};

TEST_P(ValueTransformerTest, EveryTransformer) {
    const Input& in = GetParam();
    const QVariant rounded = registry.valueTransformer("RoundValueTransformer")->transformedValue(in.value);
    if (in.rounded) {
        // toLongLong would also convert a double, so the stored type is checked on its own.
        EXPECT_EQ(rounded.typeId(), QMetaType::LongLong);
        EXPECT_EQ(rounded.toLongLong(), *in.rounded);
    } else {
        EXPECT_FALSE(rounded.isValid());
    }
    for (const TextTransformer& t : textTransformers) {
        SCOPED_TRACE(t.name);
        const QVariant out = registry.valueTransformer(t.name)->transformedValue(in.value);
        // For 20 and the RemindMeForEach row the expected text is "Remind me for each 20% drop".
        if (in.whole)
            EXPECT_EQ(out, QVariant(t.prefix + QString::number(*in.whole) + t.suffix));
        else
            EXPECT_FALSE(out.isValid());
    }
}

// GoogleTest allows only letters, digits and underscores in these names, which is why the rows
// spell out point and minus.
INSTANTIATE_TEST_SUITE_P(Inputs, ValueTransformerTest, ::testing::ValuesIn(inputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValueTransformerRegistryTest, RegistersTheSevenUnderTheirNamesInOrder) {
    ValueTransformerRegistry registry;
    ValueTransformerRegistry::registerLabelTransformers(registry);
    EXPECT_EQ(registry.registeredNames(),
              (QStringList{"RoundValueTransformer", "PercentValueTransformer", "WhenPercentLessThanVT",
                           "RedColorWarnsChargeBelowVT", "WhenBatteryCapacityLessThen", "RemindMeForEach",
                           "WhenChargeLevelReach"}));
    EXPECT_EQ(registry.valueTransformer("NoSuchTransformer"), nullptr);
}

TEST(ValueTransformerRegistryTest, RoundsHalvesAwayFromZero) {
    ValueTransformerRegistry registry;
    ValueTransformerRegistry::registerLabelTransformers(registry);
    auto round = registry.valueTransformer("RoundValueTransformer");
    EXPECT_EQ(round->transformedValue(19.49).toLongLong(), 19);
    EXPECT_EQ(round->transformedValue(19.5).toLongLong(), 20);
    // Rounding halves to even would give 2 here.
    EXPECT_EQ(round->transformedValue(2.5).toLongLong(), 3);
    EXPECT_EQ(round->transformedValue(7).toLongLong(), 7);
}

struct FormatterCase {
    const char* text;
    bool accepted;
};

// A lone sign is refused outright as Invalid, not held as Intermediate, while empty text passes.
TEST(OnlyIntegerValueFormatterTest, AcceptsOneWholeNumberAndBeepsOnRefusal) {
    const std::vector<FormatterCase> cases = {
        {"", true},    {"7", true},    {"-7", true},   {"+7", true}, {"007", true},
        {" 7 ", true}, {"7.5", false}, {"7a", false},  {"a", false}, {"-", false},
        {" ", false},  {"7 7", false}, {"+-7", false},
    };
    for (const FormatterCase& c : cases) {
        SCOPED_TRACE(c.text);
        int beeps = 0;
        OnlyIntegerValueFormatter formatter([&] { ++beeps; });
        QString text = c.text;
        int pos = 0;
        EXPECT_EQ(formatter.isPartialStringValid(text), c.accepted);
        EXPECT_EQ(formatter.validate(text, pos), c.accepted ? QValidator::Acceptable : QValidator::Invalid);
        EXPECT_EQ(text, QString(c.text));
        // isPartialStringValid and validate each beep once on a refusal, so a refused text counts
        // two.
        EXPECT_EQ(beeps, c.accepted ? 0 : 2);
    }
}

} // namespace
