/*
 * Checks the text that AxisValueFormatter puts under the axis of a history chart. A table of rows
 * drives one parameterised test: it stores the clock setting, turns the row's week start into
 * seconds since the epoch, builds a formatter for the row's mode and zone, and compares one label.
 * Two further tests use the same fixture for what a table row cannot express, a change of locale
 * and a setting changed after the formatter was built. The fixture resets the process-wide default
 * locale before each test, so the tests can run in any order.
 */
#include "windows/AxisValueFormatter.h"

#include "app/PreferencesManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// An empty weekStart means the formatter gets no reference date. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct LabelRow {
    const char* name;
    HistoryDateMode mode;
    bool is24Hour;
    std::optional<QDateTime> weekStart;
    const char* zone;
    double value;
    const char* label;
};

QDateTime local(const char* zone, int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone(zone));
}

const char* ny = "America/New_York";
const char* berlin = "Europe/Berlin";
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

} // namespace

class AxisValueFormatterTest : public ::testing::TestWithParam<LabelRow> {
protected:
    // Month names depend on the default locale, so labels such as "Dec 27" would vary with the
    // machine if it were not pinned here.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The preferences are built from the two members above them, so this order of declaration
    // matters.
    UserDefaults defaults{QString()};
    NotificationCenter center;
    PreferencesManager pref{defaults, center};
};

TEST_P(AxisValueFormatterTest, Labels) {
    const LabelRow& row = GetParam();
    pref.setValue(QStringLiteral("is24HourTime"), row.is24Hour);
    std::optional<double> reference;
    if (row.weekStart)
        reference = row.weekStart->toMSecsSinceEpoch() / 1000.0;
    const AxisValueFormatter formatter(row.mode, reference, pref, QTimeZone(row.zone));
    EXPECT_EQ(formatter.stringForValue(row.value), QString::fromUtf8(row.label));
}

// Hour 24 is expected to read "12pm", not to wrap to midnight, and 13.9 is cut to 13, giving
// "1pm". Week values count calendar days: 25 October 2026 has 25 hours in Berlin, so adding 86400
// seconds to its midnight would still give Oct 25 where value 1 needs Oct 26. Values outside 1 to
// 12 in a year, and values that are not finite, give an empty label.
INSTANTIATE_TEST_SUITE_P(
    Table, AxisValueFormatterTest,
    ::testing::Values(
        LabelRow{"Midnight12h", HistoryDateMode::day, false, {}, ny, 0, "12am"},
        LabelRow{"Morning12h", HistoryDateMode::day, false, {}, ny, 11, "11am"},
        LabelRow{"Noon12h", HistoryDateMode::day, false, {}, ny, 12, "12pm"},
        LabelRow{"Afternoon12h", HistoryDateMode::day, false, {}, ny, 13, "1pm"},
        LabelRow{"LastHour12h", HistoryDateMode::day, false, {}, ny, 23, "11pm"},
        LabelRow{"TwentyFourByTheRule", HistoryDateMode::day, false, {}, ny, 24, "12pm"},
        LabelRow{"FractionCutTowardsZero", HistoryDateMode::day, false, {}, ny, 13.9, "1pm"},
        LabelRow{"Midnight24h", HistoryDateMode::day, true, {}, ny, 0, "0"},
        LabelRow{"LastHour24h", HistoryDateMode::day, true, {}, ny, 23, "23"},
        LabelRow{"NotFiniteDay", HistoryDateMode::day, true, {}, ny, notANumber, ""},
        LabelRow{"WeekLastDay", HistoryDateMode::week, true, local(ny, 2026, 12, 21), ny, 6, "Dec 27"},
        LabelRow{"WeekFirstDay", HistoryDateMode::week, true, local(ny, 2026, 12, 21), ny, 0, "Dec 21"},
        LabelRow{"WeekAcrossTheYearEnd", HistoryDateMode::week, true, local(ny, 2026, 12, 28), ny, 4,
                 "Jan 01"},
        LabelRow{"WeekWithoutReference", HistoryDateMode::week, true, {}, ny, 3, ""},
        LabelRow{"BerlinDayAfterTheAutumnChange", HistoryDateMode::week, true, local(berlin, 2026, 10, 25),
                 berlin, 1, "Oct 26"},
        LabelRow{"BerlinLastDayAfterTheChange", HistoryDateMode::week, true, local(berlin, 2026, 10, 25),
                 berlin, 6, "Oct 31"},
        LabelRow{"WeekNotFinite", HistoryDateMode::week, true, local(ny, 2026, 12, 21), ny, infinity, ""},
        LabelRow{"MonthIsEmpty", HistoryDateMode::month, true, {}, ny, 5, ""},
        LabelRow{"January", HistoryDateMode::year, true, {}, ny, 1, "Jan"},
        LabelRow{"December", HistoryDateMode::year, true, {}, ny, 12, "Dec"},
        LabelRow{"YearZeroIsEmpty", HistoryDateMode::year, true, {}, ny, 0, ""},
        LabelRow{"YearThirteenIsEmpty", HistoryDateMode::year, true, {}, ny, 13, ""},
        LabelRow{"YearHugeIsEmpty", HistoryDateMode::year, true, {}, ny, 1e300, ""}),
    [](const ::testing::TestParamInfo<LabelRow>& info) { return std::string(info.param.name); });

// The second expectation guards the first: if the locale switch had no effect, both sides of the
// first would agree on "Mar".
TEST_F(AxisValueFormatterTest, YearMonthsFollowTheLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const AxisValueFormatter formatter(HistoryDateMode::year, std::nullopt, pref, QTimeZone(ny));
    EXPECT_EQ(formatter.stringForValue(3), QLocale().monthName(3, QLocale::ShortFormat));
    EXPECT_NE(formatter.stringForValue(3), "Mar");
}

// The same formatter serves both halves, so a setting copied once at construction would fail here.
TEST_F(AxisValueFormatterTest, DayLabelsFollowALaterSettingChange) {
    pref.setValue(QStringLiteral("is24HourTime"), false);
    const AxisValueFormatter formatter(HistoryDateMode::day, std::nullopt, pref, QTimeZone(ny));
    EXPECT_EQ(formatter.stringForValue(15), "3pm");
    pref.setValue(QStringLiteral("is24HourTime"), true);
    EXPECT_EQ(formatter.stringForValue(15), "15");
}
