/*
 * Checks the measuring side of the power history with a manual clock and a percentage the test can
 * change. A start notes the time, flags and percentage, and a reading turns them into whole
 * seconds and seconds per percent lost. Where no average can be given it is 0, but the seconds are
 * still measured.
 */
#include "history/PowerStopwatch.h"

#include "foundation/ManualClock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

using Percent = std::optional<double>;
const Percent unknown;
// A present value that is no number: testing the optional alone would let it through.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

struct StopwatchCase {
    const char* name;
    // Percentages at a first start, at a second start one minute later (absent: only one start),
    // and at the reading `seconds` after the last start.
    Percent atFirstStart;
    // Two layers: an empty outer one means no second start, while a filled outer one holding
    // `unknown` means a second start at which the percentage could not be read.
    std::optional<Percent> atSecondStart;
    Percent atReading;
    qint64 seconds;
    qint64 averageSecPercent;
};

class StopwatchReading : public ::testing::TestWithParam<StopwatchCase> {};

TEST_P(StopwatchReading, GivesSecondsAndSecondsPerPercent) {
    const StopwatchCase& c = GetParam();
    ManualClock clock;
    Percent percent = c.atFirstStart;
    // The callback refers to the local variable, so assigning `percent` sets what the next start
    // or reading sees.
    PowerStopwatch stopwatch(clock, [&] { return percent; });
    stopwatch.start(StateOptions::externalChargeCapable);
    if (c.atSecondStart) {
        clock.advance(60);
        percent = *c.atSecondStart;
        stopwatch.start({});
    }
    const QDateTime started = clock.now();
    clock.advance(static_cast<double>(c.seconds));
    percent = c.atReading;

    // Time counts from the last start even if the percentage is older: 80 to 70 over 3600 seconds
    // gives 360, not the 366 that the extra minute would make.
    const std::optional<PowerStopwatchValue> value = stopwatch.currentValue();
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->startDate, started);
    EXPECT_EQ(value->seconds, c.seconds);
    EXPECT_EQ(value->stateOptions, c.atSecondStart ? StateOptions() : StateOptions::externalChargeCapable);
    EXPECT_EQ(value->averageSecPercent, c.averageSecPercent);
}

INSTANTIATE_TEST_SUITE_P(
    History, StopwatchReading,
    ::testing::Values(StopwatchCase{"TenPointsInAnHour", 80.0, std::nullopt, 70.0, 3600, 360},
                      StopwatchCase{"LessThanOnePoint", 80.0, std::nullopt, 79.4, 3600, 0},
                      StopwatchCase{"Charging", 40.0, std::nullopt, 60.0, 3600, 0},
                      StopwatchCase{"StartWithoutPercentKeepsThePrevious", 80.0, unknown, 70.0, 3600, 360},
                      // The interval is still measured when a percentage is unknown or no number.
                      StopwatchCase{"UnknownAtReading", 80.0, std::nullopt, unknown, 1800, 0},
                      StopwatchCase{"NeverKnown", unknown, std::nullopt, unknown, 1800, 0},
                      StopwatchCase{"NotANumberAtReading", 80.0, std::nullopt, notANumber, 1800, 0},
                      StopwatchCase{"NotANumberAtStartKeepsThePrevious", 80.0, notANumber, 70.0, 3600, 360},
                      StopwatchCase{"ZeroSeconds", 80.0, std::nullopt, 70.0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PowerStopwatch, GivesNothingBeforeTheFirstStartAndAfterClearing) {
    ManualClock clock;
    PowerStopwatch stopwatch(clock, [] { return Percent(50.0); });
    EXPECT_FALSE(stopwatch.currentValue().has_value());
    stopwatch.start(StateOptions::sleep);
    EXPECT_TRUE(stopwatch.isRunning());
    stopwatch.clear();
    EXPECT_FALSE(stopwatch.currentValue().has_value());
    EXPECT_FALSE(stopwatch.startPercent().has_value());
}

TEST(PowerStopwatch, SecondsAreWholeAndTruncated) {
    ManualClock clock;
    PowerStopwatch stopwatch(clock, [] { return Percent(50.0); });
    stopwatch.start({});
    clock.advance(59.999);
    // Rounding would claim a minute that has not passed.
    EXPECT_EQ(stopwatch.currentValue()->seconds, 59);
}

} // namespace
