/*
 * Pins down the exact text of the status item title and the percent-per-hour rate worked out from
 * a time text. Two tables feed the parameterised tests: a lambda alters a bare set of settings or
 * a plain reading, and the resulting string is compared in full, trailing space included. Two
 * single tests cover what a title row cannot express: a locale other than C, and pieces that are
 * built once and composed again after the reading changes. Rates are compared as optionals, so an
 * absent rate and a rate of zero are different results.
 */
#include "statusbar/StatusBarTitle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
using State = StatusBarPreferences::BatteryState;

// One row of the title table. The name becomes part of the test name, so it must be unique and
// free of spaces. The separator follows the last piece instead of standing between pieces: the
// German locale test passes an empty one and still expects a space between temperature and power.
// An empty title gets no separator.
struct TitleCase {
    const char* name;
    State state;
    StatusBarSettings::State settings;
    StatusBarTitle::Readings readings;
    const char* separator;
    const char* expected;
};

// Baseline with the percentage off and the icon on; a row has to switch on each piece it expects.
StatusBarSettings::State only() {
    StatusBarSettings::State s;
    s.isShowPercentage = false;
    s.isShowIcon = true;
    return s;
}

// Changes a fresh copy of the baseline, so rows cannot affect one another. The lambda must take
// its argument by reference, or its edits are lost.
template <typename F>
StatusBarSettings::State with(F change) {
    StatusBarSettings::State s = only();
    change(s);
    return s;
}

// The remaining time is fixed at 1:30; a row that shows another reading sets or resets it through
// the overload below.
StatusBarTitle::Readings reading(State state, double percent) {
    StatusBarTitle::Readings r;
    r.state = state;
    r.percent = percent;
    r.timeRemaining = "1:30";
    return r;
}

template <typename F>
StatusBarTitle::Readings reading(State state, double percent, F change) {
    StatusBarTitle::Readings r = reading(state, percent);
    change(r);
    return r;
}

// Has static storage, so the table's lambdas can use it without a capture.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Rounding differs by piece. Temperature rounds a tie to even: 30.25 is exact in binary and gives
// 30.2. Power rounds on the decimal form: 0.15 is stored slightly below its written value, yet
// 0.2W is expected, and -7.45 moves away from zero to -7.5W. The whole percentage rounds half up,
// 85.5 to 86%, while the accurate form cuts 85.479 to 85.47%. Absent or non-finite values become
// dashes and keep their unit.
const TitleCase titleCases[] = {
    {"TemperaturePowerPercentWithIcon", State::onBattery,
     with([](auto& s) { s.isShowTemperature = s.isShowWattage = s.isShowPercentage = true; }),
     reading(State::onBattery, 85.4, [](auto& r) { r.temperature = 33.26, r.power = 7.46; }), " ",
     "33.3℃ 7.5W 85% "},
    {"NoIconNoTrailingSpace", State::onBattery, with([](auto& s) { s.isShowPercentage = true; }),
     reading(State::onBattery, 85.4), "", "85%"},
    {"NothingShownStaysEmpty", State::onBattery, only(), reading(State::onBattery, 50), " ", ""},
    {"Fahrenheit", State::onBattery, with([](auto& s) { s.isShowTemperature = true, s.isCelsius = false; }),
     reading(State::onBattery, 50, [](auto& r) { r.temperature = 30.0; }), "", "86.0℉"},
    {"TemperaturePrintfRoundsTiesToEven", State::onBattery, with([](auto& s) { s.isShowTemperature = true; }),
     reading(State::onBattery, 50, [](auto& r) { r.temperature = 30.25; }), "", "30.2℃"},
    {"AbsentTemperatureShown", State::onBattery, with([](auto& s) { s.isShowTemperature = true; }),
     reading(State::onBattery, 50, [](auto& r) { r.temperature.reset(); }), "", "---℃"},
    {"PowerHalfUpOnDecimalForm", State::onBattery, with([](auto& s) { s.isShowWattage = true; }),
     reading(State::onBattery, 50, [](auto& r) { r.power = 0.15; }), "", "0.2W"},
    {"NegativePowerAwayFromZero", State::onBattery, with([](auto& s) { s.isShowWattage = true; }),
     reading(State::onBattery, 50, [](auto& r) { r.power = -7.45; }), "", "-7.5W"},
    {"VoltageOneDecimalMinimum", State::charging, with([](auto& s) { s.isShowVoltage = true; }),
     reading(State::charging, 50, [](auto& r) { r.voltage = 12.0; }), "", "12.0V"},
    {"NonFinitePowerDashes", State::onBattery, with([](auto& s) { s.isShowWattage = true; }),
     reading(State::onBattery, 50, [](auto& r) { r.power = nan; }), "", "---W"},
    {"AbsentVoltageDashes", State::onBattery, with([](auto& s) { s.isShowVoltage = true; }),
     reading(State::onBattery, 50, [](auto& r) { r.voltage.reset(); }), "", "---V"},
    {"Amperage", State::onBattery, with([](auto& s) { s.isShowAmperage = true; }),
     reading(State::onBattery, 50, [](auto& r) { r.amperage = -1500; }), "", "-1500mA"},
    {"TimeRemaining", State::onBattery, with([](auto& s) { s.isShowTimeRemaining = true; }),
     reading(State::onBattery, 50), "", "1:30"},
    {"ChargeRate", State::charging, with([](auto& s) { s.isShowRate = true; }),
     reading(State::charging, 40, [](auto& r) { r.rate = 40; }), "", "40%/h"},
    {"UnknownRate", State::onBattery, with([](auto& s) { s.isShowRate = true; }),
     reading(State::onBattery, 40, [](auto& r) { r.rate.reset(); }), "", "---%/h"},
    {"NoRateWhenCharged", State::fullyCharged, with([](auto& s) { s.isShowRate = true; }),
     reading(State::fullyCharged, 100, [](auto& r) { r.rate = 0; }), "", ""},
    {"ChargedWord", State::fullyCharged, with([](auto& s) { s.isShowWord = true; }),
     reading(State::fullyCharged, 100), " ", "Charged "},
    {"NoWordWhileCharging", State::charging, with([](auto& s) { s.isShowWord = true; }),
     reading(State::charging, 80), " ", ""},
    {"PiecesInOrder", State::onBattery, with([](auto& s) {
         s.isShowTemperature = s.isShowWattage = s.isShowVoltage = s.isShowAmperage = true;
         s.isShowTimeRemaining = s.isShowRate = s.isShowPercentage = true;
     }),
     reading(State::onBattery, 60,
             [](auto& r) {
                 // Rounding to one decimal can add a digit: -9.96 becomes -10.0W, while 11.94 goes
                 // down to 11.9V.
                 r.temperature = 31, r.power = -9.96, r.voltage = 11.94, r.amperage = -833, r.rate = 40;
             }),
     " ", "31.0℃ -10.0W 11.9V -833mA 1:30 40%/h 60% "},
    {"MoreAccuratelyCutsDown", State::onBattery,
     with([](auto& s) { s.isShowPercentage = s.isMoreAccurately = true; }), reading(State::onBattery, 85.479),
     "", "85.47%"},
    {"MoreAccuratelyKeepsHundredths", State::onBattery,
     with([](auto& s) { s.isShowPercentage = s.isMoreAccurately = true; }), reading(State::onBattery, 64.07),
     "", "64.07%"},
    {"MoreAccuratelyPadsTwoDigits", State::onBattery,
     with([](auto& s) { s.isShowPercentage = s.isMoreAccurately = true; }), reading(State::onBattery, 87), "",
     "87.00%"},
    {"WholePercentDown", State::onBattery, with([](auto& s) { s.isShowPercentage = true; }),
     reading(State::onBattery, 85.479), "", "85%"},
    {"WholePercentHalfUp", State::onBattery, with([](auto& s) { s.isShowPercentage = true; }),
     reading(State::onBattery, 85.5), "", "86%"},
    {"NonFinitePercentIsNoNumber", State::onBattery, with([](auto& s) { s.isShowPercentage = true; }),
     reading(State::onBattery, nan), "", "---%"},
    {"OnBatteryThresholdShows", State::onBattery, with([](auto& s) {
         // On battery the limit is inclusive: 20 against a limit of 20 still shows.
         s.isShowPercentage = s.isShowPercentageWhenLess = true, s.whenPercentLessThan = 20;
     }),
     reading(State::onBattery, 20), "", "20%"},
    {"OnBatteryAboveThresholdHides", State::onBattery, with([](auto& s) {
         // The comparison uses the unrounded percentage: 20.4 would print as 20% but lies above
         // the limit, so the title stays empty.
         s.isShowPercentage = s.isShowPercentageWhenLess = true, s.whenPercentLessThan = 20;
     }),
     reading(State::onBattery, 20.4), " ", ""},
    {"ChargingThresholdHides", State::charging, with([](auto& s) {
         // While charging the limit is exclusive, so exactly 20 hides the percentage.
         s.isShowPercentage = s.isShowPercentageWhenLess = true, s.whenPercentLessThan = 20;
     }),
     reading(State::charging, 20), " ", ""},
    {"ChargingBelowThresholdShows", State::charging, with([](auto& s) {
         // 19.6 lies below the limit and shows, although it prints as 20%, the same number that is
         // hidden in the row above.
         s.isShowPercentage = s.isShowPercentageWhenLess = true, s.whenPercentLessThan = 20;
     }),
     reading(State::charging, 19.6), " ", "20% "},
    {"ChargedIgnoresThreshold", State::fullyCharged, with([](auto& s) {
         // When fully charged the limit is not applied, so 100 shows against a limit of 20.
         s.isShowPercentage = s.isShowPercentageWhenLess = true, s.whenPercentLessThan = 20;
     }),
     reading(State::fullyCharged, 100), "", "100%"},
};

class TitleTable : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleTable, ComposesExactText) {
    const TitleCase& c = GetParam();
    StatusBarTitle::Readings r = c.readings;
    // The row's state replaces the one inside its readings, so the two cannot disagree.
    r.state = c.state;
    EXPECT_EQ(StatusBarTitle::title(c.settings, r, QString::fromUtf8(c.separator), QLocale::c()),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(StatusBarTitle, TitleTable, ::testing::ValuesIn(titleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Under a German locale 7.46 W becomes 7,5W with a comma, while the temperature keeps its point.
TEST(StatusBarTitle, DecimalSeparatorFollowsLocaleButPrintfDoesNot) {
    StatusBarSettings::State s = with([](auto& st) { st.isShowTemperature = st.isShowWattage = true; });
    StatusBarTitle::Readings r =
        reading(State::onBattery, 50, [](auto& rr) { rr.temperature = 20.5, rr.power = 7.46; });
    EXPECT_EQ(StatusBarTitle::title(s, r, "", QLocale(QLocale::German)), QString::fromUtf8("20.5℃ 7,5W"));
}

// The pieces hold the getter and not a snapshot: built once at 50, they give 49% after the change
// without a rebuild. The getter captures the reading by reference, so the reading must outlive the
// pieces.
TEST(StatusBarTitle, PiecesReadTheReadingsWhenTheyRun) {
    StatusBarTitle::Readings current = reading(State::onBattery, 50);
    const auto pieces = StatusBarTitle::build(
        with([](auto& s) { s.isShowPercentage = true; }), State::onBattery, [&current] { return current; },
        QLocale::c());
    EXPECT_EQ(StatusBarTitle::compose(pieces, ""), "50%");
    current.percent = 49;
    EXPECT_EQ(StatusBarTitle::compose(pieces, ""), "49%");
}

struct RateCase {
    const char* name;
    const char* time;
    double percent;
    State state;
    std::optional<qint64> expected;
};

// Rates are whole percent per hour. Charging counts the room left: (100 - 40) / 1.5 h = 40. On
// battery the charge itself counts: 85 / 2 h = 42.5, so 43; charging from 85 gives 15 / 2 h = 7.5,
// so 8. A time of 0:00 gives 0. An unreadable time, a charge that is not a number, and 1e300
// within one minute, which no 64-bit integer can hold, give no rate.
const RateCase rateCases[] = {
    {"ChargingToGo", "1:30", 40, State::charging, 40},
    {"OnBatteryLeft", "2:00", 85, State::onBattery, 43},
    {"HalfAwayFromZero", "2:00", 85, State::charging, 8},
    {"ChargedNothingToGo", "1:00", 100, State::fullyCharged, 0},
    {"ZeroTime", "0:00", 55, State::onBattery, 0},
    {"NoTime", "--:--", 55, State::onBattery, std::nullopt},
    {"Unreadable", "soon", 55, State::onBattery, std::nullopt},
    {"NonFiniteCharge", "1:00", std::numeric_limits<double>::quiet_NaN(), State::onBattery, std::nullopt},
    {"HugeCharge", "0:01", 1e300, State::onBattery, std::nullopt},
};

class RateTable : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateTable, FromTimeText) {
    const RateCase& c = GetParam();
    EXPECT_EQ(StatusBarPreferences::rateFor(c.time, c.percent, c.state), c.expected);
}

INSTANTIATE_TEST_SUITE_P(StatusBarPreferences, RateTable, ::testing::ValuesIn(rateCases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
