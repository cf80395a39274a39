/*
 * Checks the calendar arithmetic behind the history page: where a week starts and ends, how a
 * period is titled, and where a step of some units lands. Two tables feed parameterised tests with
 * one case per row, and two plain tests cover the missing date and the shifts. The dates are built
 * in one New York zone, which is also passed to the code under test, so the machine's own zone
 * does not decide the results.
 */
#include "windows/HistoryPeriod.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

const QTimeZone ny("America/New_York");

QDateTime at(int y, int m, int d, int h = 12) {
    return QDateTime(QDate(y, m, d), QTime(h, 0), ny);
}

struct WeekRow {
    const char* name;
    QDateTime date;
    // Counted from Sunday as 0, so 1 is Monday and 6 is Saturday.
    qint64 firstWeekday;
    QDate start;
};

struct TitleRow {
    const char* name;
    HistoryDateMode mode;
    QDateTime date;
    qint64 firstWeekday;
    const char* title;
};

} // namespace

class HistoryWeekTest : public ::testing::TestWithParam<WeekRow> {};

TEST_P(HistoryWeekTest, StartsOnTheFirstWeekdayAtMidnightAndLastsSevenDays) {
    const WeekRow& row = GetParam();
    const HistoryPeriod::Week week = HistoryPeriod::weekOf(row.date, row.firstWeekday, ny);
    ASSERT_TRUE(week.start && week.end);
    EXPECT_EQ(*week.start, QDateTime(row.start, QTime(0, 0), ny));
    // The end is exclusive: midnight after the seventh day. It is built from calendar days, not
    // 168 hours, so a clock change inside the week would not move it.
    EXPECT_EQ(*week.end, QDateTime(row.start.addDays(7), QTime(0, 0), ny));
}

// 27 Dec 2026 is a Sunday: with Monday first it closes the week begun on the 21st, with Sunday
// first it opens its own. A setting of 8 gives the same week as 1, since 8 mod 7 is 1.
INSTANTIATE_TEST_SUITE_P(
    Table, HistoryWeekTest,
    ::testing::Values(WeekRow{"MondayFirstOnASunday", at(2026, 12, 27), 1, QDate(2026, 12, 21)},
                      WeekRow{"SundayFirstOnASunday", at(2026, 12, 27), 0, QDate(2026, 12, 27)},
                      WeekRow{"MondayFirstAcrossTheYearEnd", at(2027, 1, 2), 1, QDate(2026, 12, 28)},
                      WeekRow{"SaturdayFirstAcrossTheYearEnd", at(2027, 1, 1), 6, QDate(2026, 12, 26)},
                      WeekRow{"SundayFirstIntoTheNewYear", at(2027, 1, 1), 0, QDate(2026, 12, 27)},
                      WeekRow{"FirstWeekdayItself", at(2026, 12, 21, 0), 1, QDate(2026, 12, 21)},
                      WeekRow{"OutOfRangeSettingCountsModulo", at(2026, 12, 27), 8, QDate(2026, 12, 21)}),
    [](const ::testing::TestParamInfo<WeekRow>& info) { return std::string(info.param.name); });

class HistoryTitleTest : public ::testing::TestWithParam<TitleRow> {};

TEST_P(HistoryTitleTest, NamesThePeriod) {
    // The expected month names and date order are those of US English, so the process-wide default
    // locale is fixed first.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TitleRow& row = GetParam();
    EXPECT_EQ(HistoryPeriod::title(row.mode, row.date, row.firstWeekday, ny), QString::fromUtf8(row.title));
}

// A week's title names its last day inclusively: from 27 Dec it ends on 2 Jan, although weekOf
// puts the end at midnight on 3 Jan.
INSTANTIATE_TEST_SUITE_P(
    Table, HistoryTitleTest,
    ::testing::Values(TitleRow{"Day", HistoryDateMode::day, at(2026, 12, 26), 1, "Dec 26, 2026"},
                      TitleRow{"WeekMondayFirst", HistoryDateMode::week, at(2026, 12, 27), 1,
                               "Dec 21, 2026 - Dec 27, 2026"},
                      TitleRow{"WeekSundayFirstAcrossTheYear", HistoryDateMode::week, at(2026, 12, 31), 0,
                               "Dec 27, 2026 - Jan 2, 2027"},
                      TitleRow{"Month", HistoryDateMode::month, at(2026, 12, 30), 1, "Dec, 2026"},
                      TitleRow{"Year", HistoryDateMode::year, at(2026, 12, 31, 23), 1, "2026"}),
    [](const ::testing::TestParamInfo<TitleRow>& info) { return std::string(info.param.name); });

TEST(HistoryPeriodTest, NoDateGivesNoTitleAndNoWeek) {
    EXPECT_TRUE(HistoryPeriod::title(HistoryDateMode::day, std::nullopt, 1, ny).isEmpty());
    const HistoryPeriod::Week week = HistoryPeriod::weekOf(std::nullopt, 1, ny);
    EXPECT_FALSE(week.start);
    EXPECT_FALSE(week.end);
}

TEST(HistoryPeriodTest, ShiftsByTheModesCalendarUnit) {
    const QDateTime now = at(2026, 3, 31);
    EXPECT_EQ(HistoryPeriod::shiftedDate(now, -1, HistoryDateMode::day, ny)->date(), QDate(2026, 3, 30));
    // Two weeks are 14 days, so 31 March leads to 14 April.
    EXPECT_EQ(HistoryPeriod::shiftedDate(now, 2, HistoryDateMode::week, ny)->date(), QDate(2026, 4, 14));
    // A month back from the 31st lands on February's last day.
    EXPECT_EQ(HistoryPeriod::shiftedDate(now, -1, HistoryDateMode::month, ny)->date(), QDate(2026, 2, 28));
    EXPECT_EQ(HistoryPeriod::shiftedDate(now, 1, HistoryDateMode::year, ny)->date(), QDate(2027, 3, 31));
    // Across the spring change the clock time stays.
    EXPECT_EQ(HistoryPeriod::shiftedDate(at(2026, 3, 7), 1, HistoryDateMode::day, ny)->time(), QTime(12, 0));
}
