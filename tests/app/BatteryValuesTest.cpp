/*
 * Checks how the battery service derives each value from a pair of dictionaries, the power source
 * description and the battery registry. A table gives each case a fixture, an optional edit that
 * breaks or changes one input, the raw setting and a check; one parameterised test runs them all
 * through a fresh harness. Separate tests cover the two text helpers and show that the raw setting
 * is applied when a value is asked for, not when it is read. Expected ages depend on the harness
 * clock standing at 15 January 2024.
 */
#include "foundation/Localization.h"
#include "support/BatteryHarness.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Reading = PowerSourceService::Reading;

struct ValueCase {
    const char* name;
    const char* fixture;
    // Changes the loaded fixture before it is read; left empty when the fixture is used as it is.
    std::function<void(Reading&)> edit;
    // Selects the registry form of level, charging state and time when true, and the description
    // form when false.
    bool raw;
    std::function<void(const BatteryService&)> check;
};

// GoogleTest finds this by its name and argument type and prints the case name in failures,
// instead of the struct's bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

qint64 pack(int year, int month, int day) {
    // Day in bits 0 to 4, month in bits 5 to 8, years since 1980 above. 17 January 2017 gives 37 *
    // 512 + 32 + 17 = 18993. Nothing is validated, so cases can pack month 13 or 30 February.
    return qint64(((year - 1980) << 9) | (month << 5) | day);
}

// Each case starts from a complete fixture, so a changed result comes from its edit alone. For
// times, 65535, any negative number and infinity all mean unknown, and 59.9 minutes is cut to
// 0:59. A time is also unknown if the flag saying that the battery provides one is false or
// missing.
const ValueCase valueCases[] = {
    {"DischargingLaptopEveryValue",
     "laptop-discharging",
     {},
     false,
     [](const BatteryService& b) {
         EXPECT_EQ(b.temperature(), 30.5);
         EXPECT_EQ(b.temperatureStatus(), BatteryService::TemperatureStatus::good);
         EXPECT_EQ(b.maxCapacity(), 4985);
         EXPECT_EQ(b.currentCapacity(), 4336);
         EXPECT_EQ(b.designCapacity(), 5103);
         // 4985 / 5103 is 97.69 percent; the fraction is cut off, not rounded.
         EXPECT_EQ(b.capacityHealthPercent(), 97);
         EXPECT_EQ(b.health(), "Good");
         EXPECT_EQ(b.localizedHealth(), Localization::text("Good"));
         EXPECT_EQ(b.cycleCount(), 300);
         EXPECT_EQ(b.designedCycleCount(), 1000);
         EXPECT_EQ(b.serialNumber(), "F5D7215B1ZQ");
         EXPECT_EQ(b.deviceName(), "bq20z451");
         EXPECT_EQ(b.manufacturer(), "SMP");
         EXPECT_EQ(b.manufactureDate(), QDate(2017, 1, 17));
         // 2554 days over a fixed 365-day year, about 6.997 years.
         const double age = QDate(2017, 1, 17).daysTo(QDate(2024, 1, 15)) / 365.0;
         EXPECT_DOUBLE_EQ(*b.age(), age);
         // 1000 designed minus 300 used leaves 700 cycles. At 300 cycles in 6.997 years, about
         // 42.9 a year, they last about 16.3 years.
         EXPECT_DOUBLE_EQ(*b.reachedInYears(), 700.0 / (300.0 / age));
         EXPECT_EQ(b.amperage(), -1500);
         EXPECT_EQ(b.voltage(), 12000);
         // -1500 * 12000 / 1000000 = -18. The sign follows the current, so power is negative while
         // discharging and positive while charging.
         EXPECT_DOUBLE_EQ(*b.power(), -18.0);
         // Taken from the description. The raw setting computes 4336 / 4985 instead, about 86.98.
         EXPECT_EQ(b.batteryLevelPercent(), 87.0);
         EXPECT_EQ(b.isCharging(), false);
         EXPECT_EQ(b.isFullyCharged(), false);
         EXPECT_EQ(b.isExternalChargeCapable(), false);
         EXPECT_EQ(b.timeRemaining(), "2:05");
         EXPECT_EQ(b.batteryDebugInfo()->value("Name"), "InternalBattery-0");
         // The raw dictionary also holds an instant value of -1512, while the amperage getter
         // gives the plain one, -1500.
         EXPECT_EQ(b.batteryDebugRawDict()->value("InstantAmperage"), -1512);
     }},
    {"RawFormsFollowTheSetting",
     "laptop-discharging",
     {},
     true,
     [](const BatteryService& b) {
         EXPECT_DOUBLE_EQ(*b.batteryLevelPercent(), 4336.0 / 4985.0 * 100.0);
         EXPECT_EQ(b.isCharging(), false);
         // The two forms treat a missing key differently: without "Is Charged" the description
         // form says false, but without "FullyCharged" the raw form says absent.
         EXPECT_EQ(b.isFullyCharged(), false);
         EXPECT_EQ(b.timeRemaining(), "2:05");
     }},
    {"PlainCapacitiesWhenRawOnesMissing", "laptop-discharging",
     [](Reading& r) {
         r.registry.remove("AppleRawCurrentCapacity");
         r.registry.remove("AppleRawMaxCapacity");
     },
     true,
     [](const BatteryService& b) {
         // Without the raw pair both capacities fall back to the plain ones, 87 and 100, so the
         // level is exactly 87 even with the raw setting on.
         EXPECT_EQ(b.currentCapacity(), 87);
         EXPECT_EQ(b.maxCapacity(), 100);
         EXPECT_EQ(b.batteryLevelPercent(), 87.0);
     }},
    {"SerialFromBatterySerialNumber", "laptop-discharging",
     [](Reading& r) {
         // The second key is used only when the first gives no string.
         r.registry.remove("Serial");
         r.registry["BatterySerialNumber"] = "D865033Y2CXF9CPAW";
     },
     false, [](const BatteryService& b) { EXPECT_EQ(b.serialNumber(), "D865033Y2CXF9CPAW"); }},
    {"WrongTypesAreAbsentAndNothingElse", "laptop-discharging",
     [](Reading& r) {
         // Each entry has a type its getter must refuse: text, a fraction or a boolean for a
         // number, a number or bytes for text, and 2 for a boolean. None of them may be converted
         // or spoil another value.
         r.registry["Temperature"] = "3050";
         r.registry["CycleCount"] = 300.5;
         r.registry["Voltage"] = true;
         r.registry["Serial"] = qint64(42);
         r.registry["BatterySerialNumber"] = "FALLBACK";
         r.registry["IsCharging"] = qint64(2);
         r.registry["DeviceName"] = QByteArray("bq20z451");
         r.description["Max Capacity"] = "100";
     },
     true,
     [](const BatteryService& b) {
         EXPECT_EQ(b.temperature(), std::nullopt);
         // An unreadable temperature is treated like a missing one, which counts as good.
         EXPECT_EQ(b.temperatureStatus(), BatteryService::TemperatureStatus::good);
         EXPECT_EQ(b.cycleCount(), std::nullopt);
         // Absent because it needs the cycle count; power below is absent because it needs the
         // voltage.
         EXPECT_EQ(b.reachedInYears(), std::nullopt);
         EXPECT_EQ(b.voltage(), std::nullopt);
         EXPECT_EQ(b.power(), std::nullopt);
         // A first key of the wrong type counts as missing, so the second key is used.
         EXPECT_EQ(b.serialNumber(), "FALLBACK");
         EXPECT_EQ(b.isCharging(), std::nullopt);
         EXPECT_EQ(b.deviceName(), std::nullopt);
         EXPECT_EQ(b.amperage(), -1500);
         EXPECT_EQ(b.manufacturer(), "SMP");
         EXPECT_EQ(b.timeRemaining(), "2:05");
     }},
    {"WholeRealsCountAsIntegersAndNumbersAsBooleans", "laptop-discharging",
     [](Reading& r) {
         // A real without a fraction is accepted as an integer, unlike 300.5 in the case above,
         // and 1 or 1.0 is accepted as true.
         r.registry["CycleCount"] = 300.0;
         r.registry["IsCharging"] = qint64(1);
         r.registry["PermanentFailureStatus"] = 1.0;
     },
     true,
     [](const BatteryService& b) {
         EXPECT_EQ(b.cycleCount(), 300);
         EXPECT_EQ(b.isCharging(), true);
         EXPECT_EQ(b.health(), "Fair");
     }},
    {"TimeSentinel65535", "laptop-discharging", [](Reading& r) { r.description["Time to Empty"] = 65535; },
     false, [](const BatteryService& b) { EXPECT_EQ(b.timeRemaining(), "--:--"); }},
    {"TimeSentinelMinusOne", "laptop-discharging", [](Reading& r) { r.description["Time to Empty"] = -1; },
     false, [](const BatteryService& b) { EXPECT_EQ(b.timeRemaining(), "--:--"); }},
    {"TimeSentinelMinusTwo", "laptop-discharging", [](Reading& r) { r.description["Time to Empty"] = -2; },
     true, [](const BatteryService& b) { EXPECT_EQ(b.timeRemaining(), "--:--"); }},
    {"AnyNegativeTime", "laptop-discharging", [](Reading& r) { r.description["Time to Empty"] = -7; }, false,
     [](const BatteryService& b) { EXPECT_EQ(b.timeRemaining(), "--:--"); }},
    {"NonFiniteTime", "laptop-discharging",
     [](Reading& r) { r.description["Time to Empty"] = std::numeric_limits<double>::infinity(); }, false,
     [](const BatteryService& b) { EXPECT_EQ(b.timeRemaining(), "--:--"); }},
    {"FractionalTimeTruncated", "laptop-discharging",
     [](Reading& r) { r.description["Time to Empty"] = 59.9; }, false,
     [](const BatteryService& b) { EXPECT_EQ(b.timeRemaining(), "0:59"); }},
    {"GateFalse", "laptop-discharging",
     [](Reading& r) { r.description["Battery Provides Time Remaining"] = false; }, true,
     [](const BatteryService& b) { EXPECT_EQ(b.timeRemaining(), "--:--"); }},
    {"GateMissing", "laptop-discharging",
     [](Reading& r) { r.description.remove("Battery Provides Time Remaining"); }, false,
     [](const BatteryService& b) { EXPECT_EQ(b.timeRemaining(), "--:--"); }},
    {"PowerSourceStateMissing", "laptop-discharging",
     [](Reading& r) { r.description.remove("Power Source State"); }, false,
     [](const BatteryService& b) {
         // Without a state the service cannot tell which time applies. The unknown state is not
         // taken as being on battery either, so no last charge date is set.
         EXPECT_EQ(b.timeRemaining(), "--:--");
         EXPECT_EQ(b.isExternalChargeCapable(), std::nullopt);
         EXPECT_EQ(b.lastChargeDate(), std::nullopt);
     }},
    {"IsChargedMissingIsFalse", "laptop-discharging", [](Reading& r) { r.description.remove("Is Charged"); },
     false, [](const BatteryService& b) { EXPECT_EQ(b.isFullyCharged(), false); }},
    {"FullyChargedMissingRawIsAbsent", "laptop-discharging",
     [](Reading& r) { r.registry.remove("FullyCharged"); }, true,
     [](const BatteryService& b) { EXPECT_EQ(b.isFullyCharged(), std::nullopt); }},
    {"ChargingTimesDescriptionForm",
     "laptop-charging",
     {},
     false,
     [](const BatteryService& b) {
         // 75 minutes from the description. The same fixture with the raw setting gives 1:20 from
         // the registry.
         EXPECT_EQ(b.timeRemaining(), "1:15");
         EXPECT_EQ(b.isExternalChargeCapable(), true);
         EXPECT_EQ(b.isCharging(), true);
         EXPECT_DOUBLE_EQ(*b.power(), 30.0);
     }},
    {"ChargingTimesRegistryForm",
     "laptop-charging",
     {},
     true,
     [](const BatteryService& b) { EXPECT_EQ(b.timeRemaining(), "1:20"); }},
    {"FullyChargedOnExternalPowerHasNoTime", "laptop-charging",
     [](Reading& r) {
         // On external power but no longer charging, so there is neither a time to full nor a time
         // to empty to show.
         r.description["Is Charged"] = true;
         r.description["Is Charging"] = false;
     },
     false, [](const BatteryService& b) { EXPECT_EQ(b.timeRemaining(), "--:--"); }},
    {"PackedDateInvalidMonth", "laptop-discharging",
     [](Reading& r) { r.registry["ManufactureDate"] = pack(2017, 13, 1); }, false,
     [](const BatteryService& b) {
         EXPECT_EQ(b.manufactureDate(), std::nullopt);
         // An invalid date is absent but the age becomes 0, not absent. With no age there is no
         // yearly cycle rate, so the years are absent.
         EXPECT_EQ(b.age(), 0.0);
         EXPECT_EQ(b.reachedInYears(), std::nullopt);
     }},
    {"PackedDateZero", "laptop-discharging", [](Reading& r) { r.registry["ManufactureDate"] = 0; }, false,
     [](const BatteryService& b) { EXPECT_EQ(b.manufactureDate(), std::nullopt); }},
    {"PackedDateFebruary30", "laptop-discharging",
     [](Reading& r) { r.registry["ManufactureDate"] = pack(2021, 2, 30); }, false,
     [](const BatteryService& b) { EXPECT_EQ(b.manufactureDate(), std::nullopt); }},
    {"PackedDateNegative", "laptop-discharging", [](Reading& r) { r.registry["ManufactureDate"] = -18993; },
     false, [](const BatteryService& b) { EXPECT_EQ(b.manufactureDate(), std::nullopt); }},
    {"Health79IsCheckBattery", "laptop-discharging",
     [](Reading& r) {
         r.registry["DesignCapacity"] = 5000;
         // 3990 / 5000 is 79.8 percent, cut to 79 and so below the limit of 80. Rounding would
         // give 80 and a good battery.
         r.registry["AppleRawMaxCapacity"] = 3990;
     },
     false,
     [](const BatteryService& b) {
         EXPECT_EQ(b.capacityHealthPercent(), 79);
         EXPECT_EQ(b.health(), "Check Battery");
         EXPECT_EQ(b.localizedHealth(), Localization::text("Check Battery"));
     }},
    {"Health80IsGood", "laptop-discharging",
     [](Reading& r) {
         r.registry["DesignCapacity"] = 5000;
         // 4000 / 5000 is exactly 80, the lowest percentage that still counts as good.
         r.registry["AppleRawMaxCapacity"] = 4000;
     },
     false,
     [](const BatteryService& b) {
         EXPECT_EQ(b.capacityHealthPercent(), 80);
         EXPECT_EQ(b.health(), "Good");
     }},
    {"FailureFlagBeatsHealthyCapacity", "laptop-discharging",
     [](Reading& r) { r.registry["PermanentFailureStatus"] = true; }, false,
     [](const BatteryService& b) {
         // The failure flag is decisive although capacity is at 97 percent. The code "Fair" is
         // displayed as a battery failure, so the code and its text must not be mixed up.
         EXPECT_EQ(b.health(), "Fair");
         EXPECT_EQ(b.localizedHealth(), Localization::text("Battery Failure"));
     }},
    {"DesignCapacityZeroGivesNoHealthPercent", "laptop-discharging",
     [](Reading& r) { r.registry["DesignCapacity"] = 0; }, false,
     [](const BatteryService& b) {
         // A zero divisor gives no percentage, and a missing percentage alone does not make the
         // health bad.
         EXPECT_EQ(b.capacityHealthPercent(), std::nullopt);
         EXPECT_EQ(b.health(), "Good");
     }},
    {"Temperature3500IsPoor", "laptop-discharging", [](Reading& r) { r.registry["Temperature"] = 3500; },
     false,
     [](const BatteryService& b) {
         // The registry holds hundredths of a degree. 35.00 is already poor, while 34.99 in the
         // next case is good.
         EXPECT_EQ(b.temperature(), 35.0);
         EXPECT_EQ(b.temperatureStatus(), BatteryService::TemperatureStatus::poor);
     }},
    {"Temperature3499IsGood", "laptop-discharging", [](Reading& r) { r.registry["Temperature"] = 3499; },
     false,
     [](const BatteryService& b) {
         EXPECT_EQ(b.temperatureStatus(), BatteryService::TemperatureStatus::good);
     }},
    {"Temperature1000IsPoor", "laptop-discharging", [](Reading& r) { r.registry["Temperature"] = 1000; },
     false,
     [](const BatteryService& b) {
         // 10.00 is poor and 10.01 is good, so both limits belong to the poor side.
         EXPECT_EQ(b.temperatureStatus(), BatteryService::TemperatureStatus::poor);
     }},
    {"Temperature1001IsGood", "laptop-discharging", [](Reading& r) { r.registry["Temperature"] = 1001; },
     false,
     [](const BatteryService& b) {
         EXPECT_EQ(b.temperatureStatus(), BatteryService::TemperatureStatus::good);
     }},
    {"TemperatureMissingIsGood", "laptop-discharging", [](Reading& r) { r.registry.remove("Temperature"); },
     false,
     [](const BatteryService& b) {
         EXPECT_EQ(b.temperature(), std::nullopt);
         EXPECT_EQ(b.temperatureStatus(), BatteryService::TemperatureStatus::good);
     }},
    {"ZeroMaxCapacityGivesNoPercent", "laptop-discharging",
     [](Reading& r) {
         // Both maximums are zeroed because the level divides by the description's value, while
         // the capacity health uses the raw one.
         r.registry["AppleRawMaxCapacity"] = 0;
         r.description["Max Capacity"] = 0;
     },
     false,
     [](const BatteryService& b) {
         EXPECT_EQ(b.batteryLevelPercent(), std::nullopt);
         // Here zero is the numerator, 0 / 5103, so the result is a real 0 and not absent.
         EXPECT_EQ(b.capacityHealthPercent(), 0);
     }},
    {"ZeroMaxCapacityGivesNoRawPercent", "laptop-discharging",
     [](Reading& r) { r.registry["AppleRawMaxCapacity"] = 0; }, true,
     [](const BatteryService& b) { EXPECT_EQ(b.batteryLevelPercent(), std::nullopt); }},
    {"DescriptionCurrentCapacityMissing", "laptop-discharging",
     [](Reading& r) { r.description.remove("Current Capacity"); }, false,
     [](const BatteryService& b) { EXPECT_EQ(b.batteryLevelPercent(), std::nullopt); }},
    {"AmperageMissingGivesNoPower", "laptop-discharging", [](Reading& r) { r.registry.remove("Amperage"); },
     false,
     [](const BatteryService& b) {
         // Power needs both factors; the voltage is still reported on its own.
         EXPECT_EQ(b.power(), std::nullopt);
         EXPECT_EQ(b.voltage(), 12000);
     }},
    {"NegativeCycleCountIsAbsent", "laptop-discharging", [](Reading& r) { r.registry["CycleCount"] = -1; },
     false,
     [](const BatteryService& b) {
         // A negative count is refused as invalid, whereas 0 in the next case is valid but gives
         // no rate to project from.
         EXPECT_EQ(b.cycleCount(), std::nullopt);
         EXPECT_EQ(b.reachedInYears(), std::nullopt);
     }},
    {"NoCyclesGivesNoYears", "laptop-discharging", [](Reading& r) { r.registry["CycleCount"] = 0; }, false,
     [](const BatteryService& b) { EXPECT_EQ(b.reachedInYears(), std::nullopt); }},
    {"YearsToDesignedCycles", "laptop-discharging",
     [](Reading& r) { r.registry["ManufactureDate"] = pack(2022, 1, 15); }, false,
     [](const BatteryService& b) {
         // 15 January 2022 to 15 January 2024 is 730 days, exactly 2 years. 300 cycles make 150 a
         // year, and the remaining 700 last 4.6667 years.
         EXPECT_DOUBLE_EQ(*b.age(), 2.0);
         EXPECT_NEAR(*b.reachedInYears(), 4.6667, 0.0001);
     }},
    {"PastDesignedCyclesIsNegative", "laptop-discharging",
     [](Reading& r) {
         r.registry["ManufactureDate"] = pack(2022, 1, 15);
         // 1200 cycles in 2 years make 600 a year. With 200 cycles over the design the result is
         // -200 / 600; it is not clamped to 0.
         r.registry["CycleCount"] = 1200;
     },
     false, [](const BatteryService& b) { EXPECT_NEAR(*b.reachedInYears(), -1.0 / 3.0, 0.0001); }},
    {"NoDesignedCyclesGivesNoYears", "laptop-discharging",
     [](Reading& r) { r.registry.remove("DesignCycleCount9C"); }, false,
     [](const BatteryService& b) { EXPECT_EQ(b.reachedInYears(), std::nullopt); }},
};

class BatteryValueTable : public ::testing::TestWithParam<ValueCase> {};

TEST_P(BatteryValueTable, DerivedFromTheDictionaryPair) {
    const ValueCase& c = GetParam();
    BatteryHarness h;
    Reading reading = BatteryHarness::fixture(c.fixture);
    // Stops at once if the fixture did not load, since many checks for absent values would pass on
    // an empty reading.
    ASSERT_FALSE(reading.registry.isEmpty());
    // Calling an empty std::function throws, so cases without an edit skip this step.
    if (c.edit)
        c.edit(reading);
    h.setRaw(c.raw);
    h.read(reading);
    // Exactly one post per read, even when the edit made some values absent.
    EXPECT_EQ(h.posts, 1);
    c.check(h.battery);
}

// Case names become part of the test names, so each must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, BatteryValueTable, ::testing::ValuesIn(valueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BatteryValueText, TimeRemainingFormat) {
    // 125 minutes is 2 hours and 5 minutes. Minutes always take two digits and hours are not
    // padded. Zero is a real time, shown as 0:00; only an absent value gives the placeholder.
    const std::pair<std::optional<qint64>, const char*> cases[] = {
        {125, "2:05"}, {59, "0:59"}, {0, "0:00"}, {600, "10:00"}, {std::nullopt, "--:--"}};
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(BatteryService::timeRemainingText(minutes), text);
}

TEST(BatteryValueText, HealthTextOfCodes) {
    EXPECT_EQ(BatteryService::healthText(QStringLiteral("Fair")), Localization::text("Battery Failure"));
    // A code with no known text is passed through unchanged, and an absent code stays absent.
    EXPECT_EQ(BatteryService::healthText(QStringLiteral("Unknown")), "Unknown");
    EXPECT_EQ(BatteryService::healthText(std::nullopt), std::nullopt);
}

TEST(BatteryValueText, SettingSwitchesFormsWithoutANewRead) {
    BatteryHarness h;
    h.read(BatteryHarness::fixture("laptop-discharging"));
    EXPECT_EQ(h.battery.batteryLevelPercent(), 87.0);
    // The stored dictionaries serve both forms, so the level changes from 87 to about 86.98 at the
    // next call while the read count stays at 1.
    h.setRaw(true);
    EXPECT_DOUBLE_EQ(*h.battery.batteryLevelPercent(), 4336.0 / 4985.0 * 100.0);
    EXPECT_EQ(h.source.readCount(), 1);
}

} // namespace
