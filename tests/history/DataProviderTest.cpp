/*
 * Runs the history chart providers against a seeded store and checks which bucket keys a period
 * yields, how long buckets last, which rows join an average and how gaps are filled. A test fixes
 * the clock, may set a history start and add rows, then makes the chart on the database queue and
 * compares the points. Tests of the keys put a spy in place of the chartEntries hook; the others
 * use the real capacity, health and usage providers. Charts made asynchronously arrive through the
 * main queue, which has to be pumped first. The last two tests hold the year query to a covering
 * index.
 */
#include "DataProviderTestKit.h"
#include "foundation/MainQueue.h"
#include "history/CapacityDataProvider.h"
#include "history/HealthDataProvider.h"
#include "history/UsageDataProvider.h"

#include <SQLiteCpp/Database.h>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The seeding helpers split dates into calendar columns in this same zone, so week limits built
// from it line up with the stored days.
const QTimeZone newYorkZone("America/New_York");

// Records what the grouped operations hand to the hook.
class KeySpy : public DataProvider {
public:
    using DataProvider::DataProvider;
    // The hook is const, which is why the fields it fills are mutable. It returns nothing because
    // the tests look only at the arguments it was given.
    std::optional<std::vector<ChartPoint>> chartEntries(const std::vector<qint64>& keys,
                                                        const std::optional<std::vector<BatteryStatus>>& rows,
                                                        const MatchTest&) const override {
        ++calls;
        seenKeys = keys;
        seenRows = rows;
        return std::nullopt;
    }
    // Tells a call that stopped before the hook from one that reached it without keys; seenKeys is
    // empty in both cases.
    mutable int calls = 0;
    mutable std::vector<qint64> seenKeys;
    // Nothing means the rows could not be read; an empty list means the query ran and matched no
    // row.
    mutable std::optional<std::vector<BatteryStatus>> seenRows;
};

// Both ends are included, so range(0, 15) holds 16 keys.
std::vector<qint64> range(qint64 first, qint64 last) {
    std::vector<qint64> keys;
    for (qint64 k = first; k <= last; ++k)
        keys.push_back(k);
    return keys;
}

enum class Op { hours, days, months, weekRange };

struct KeyCase {
    const char* name;
    // Nothing stands for a history start never written, which leaves the front of the period
    // uncut.
    std::optional<QDateTime> historyStart;
    Op op;
    QDateTime date;
    // Read for weekRange only; the other operations take their period from date alone.
    QDateTime end;
    std::vector<qint64> keys;
    // False when the operation must stop before chartEntries; the rows are then not checked, as
    // the spy never saw them.
    bool hooked = true;
};

// A Wednesday, three days after the clocks went back. It falls in hour 15, day 6, month 11 and day
// 3 of the week from Sunday 3 November, and these are the last keys of the current periods below.
const QDateTime defaultNow = newYork(2024, 11, 6, 15, 30);

// The history start cuts a period at its front and the current time cuts it at its back: September
// with history from the 12th gives 12 to 30, and November gives 1 to 6. Having no keys does not by
// itself keep a call from the hook: the future week reaches it with an empty list, while the
// September before a start on 31 October does not reach it.
TEST(DataProvider, BucketKeysFollowTheClampedPeriod) {
    // Hour keys follow the clock face and not elapsed time, so the 25 hours of 3 November and the
    // 23 hours of 10 March both give 0 to 23. Week keys count days from the start of the range,
    // with 0 for its Sunday. History from Wednesday 30 October at noon gives 3 to 6: the Wednesday
    // stays although half of it lies before the start.
    const std::vector<KeyCase> cases = {
        {"current day: midnight to the current hour", {}, Op::hours, defaultNow, {}, range(0, 15)},
        {"current day, history from 09:20",
         newYork(2024, 11, 6, 9, 20),
         Op::hours,
         defaultNow,
         {},
         range(9, 15)},
        {"past day ends at 23", {}, Op::hours, newYork(2024, 11, 1, 10, 0), {}, range(0, 23)},
        {"fall-back day ends at 23", {}, Op::hours, newYork(2024, 11, 3, 12, 0), {}, range(0, 23)},
        {"spring-forward day keeps the skipped hour",
         {},
         Op::hours,
         newYork(2024, 3, 10, 12, 0),
         {},
         range(0, 23)},
        {"future day: keys up to now's hour, no rows",
         {},
         Op::hours,
         newYork(2024, 11, 8, 9, 0),
         {},
         range(0, 15)},
        {"current month ends today", {}, Op::days, defaultNow, {}, range(1, 6)},
        {"past 30-day month ends at 30", {}, Op::days, newYork(2024, 9, 15, 8, 0), {}, range(1, 30)},
        {"month with history from the 12th",
         newYork(2024, 9, 12, 8, 0),
         Op::days,
         newYork(2024, 9, 15, 8, 0),
         {},
         range(12, 30)},
        {"future month", {}, Op::days, newYork(2024, 12, 10, 8, 0), {}, range(1, 6)},
        {"month before a history start on day 31 has no keys",
         newYork(2024, 10, 31, 8, 0),
         Op::days,
         newYork(2024, 9, 15, 8, 0),
         {},
         {},
         false},
        {"current year", {}, Op::months, defaultNow, {}, range(1, 11)},
        {"past year ends at 12", {}, Op::months, newYork(2023, 6, 1, 0, 0), {}, range(1, 12)},
        {"year with history from April",
         newYork(2023, 4, 20, 8, 0),
         Op::months,
         newYork(2023, 6, 1, 0, 0),
         {},
         range(4, 12)},
        {"finished week",
         {},
         Op::weekRange,
         newYork(2024, 10, 27, 0, 0),
         newYork(2024, 11, 3, 0, 0),
         range(0, 6)},
        {"current week (fall-back Sunday)",
         {},
         Op::weekRange,
         newYork(2024, 11, 3, 0, 0),
         newYork(2024, 11, 10, 0, 0),
         range(0, 3)},
        {"spring-forward week",
         {},
         Op::weekRange,
         newYork(2024, 3, 10, 0, 0),
         newYork(2024, 3, 17, 0, 0),
         range(0, 6)},
        {"week with history from Wednesday noon", newYork(2024, 10, 30, 12, 0), Op::weekRange,
         newYork(2024, 10, 27, 0, 0), newYork(2024, 11, 3, 0, 0), range(3, 6)},
        {"future week has no keys",
         {},
         Op::weekRange,
         newYork(2024, 11, 10, 0, 0),
         newYork(2024, 11, 17, 0, 0),
         {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store and spy for each case keep the history start, the call count and the seen
        // keys from carrying over.
        DataProviderTestKit t;
        t.setNow(defaultNow);
        t.setHistoryStart(c.historyStart);
        KeySpy spy(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
        // The call blocks until the operation has run, so the spy can be read right after it and
        // the captured references stay valid.
        t.kit.queues.databaseSync([&] {
            switch (c.op) {
            case Op::hours:
                spy.groupedByHour(c.date);
                break;
            case Op::days:
                spy.groupedByDay(c.date);
                break;
            case Op::months:
                spy.groupedByMonth(c.date);
                break;
            case Op::weekRange:
                spy.seriesInRange(c.date, c.end);
                break;
            }
        });
        EXPECT_EQ(spy.calls, c.hooked ? 1 : 0);
        // Also holds when the hook was not reached: seenKeys then keeps its initial empty value,
        // which is what such a case lists.
        EXPECT_EQ(spy.seenKeys, c.keys);
        if (c.hooked) {
            // No rows were seeded, so a query that ran gives an empty list. The assertion comes
            // first because the next line dereferences the optional.
            ASSERT_TRUE(spy.seenRows.has_value());
            EXPECT_TRUE(spy.seenRows->empty());
        }
    }
}

// One missing date is enough: a range with a start but no end gives nothing too. The count is read
// after the queue has finished, so it covers the whole block.
TEST(DataProvider, MissingDatesGiveNothingAndNeverReachTheHook) {
    DataProviderTestKit t;
    KeySpy spy(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
    t.kit.queues.databaseSync([&] {
        EXPECT_FALSE(spy.groupedByHour(std::nullopt));
        EXPECT_FALSE(spy.groupedByMonth(std::nullopt));
        EXPECT_FALSE(spy.seriesInRange(newYork(2024, 1, 1, 0, 0), std::nullopt));
        EXPECT_FALSE(spy.yearInterval(std::nullopt));
    });
    EXPECT_EQ(spy.calls, 0);
}

TEST(DataProvider, WithoutAConnectionTheRowsAreNothing) {
    DataProviderTestKit t;
    t.setNow(defaultNow);
    // The callback yields a null connection. The hook is still called once, but with no row list
    // at all, which differs from the empty list of a query without matches.
    KeySpy spy(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, [] { return nullptr; });
    // Called straight from the test and not through the database queue, since no statement can run
    // without a connection.
    spy.groupedByHour(defaultNow);
    EXPECT_EQ(spy.calls, 1);
    EXPECT_FALSE(spy.seenRows.has_value());
}

// One reading at noon of each day of a week; every day must show its own reading, also in the
// weeks whose Sunday has 25 or 23 hours.
TEST(DataProvider, EachDayOfADaylightSavingWeekKeepsItsOwnRows) {
    for (const QDate sunday : {QDate(2024, 11, 3), QDate(2024, 3, 10)}) {
        SCOPED_TRACE(sunday.toString(Qt::ISODate).toStdString());
        DataProviderTestKit t;
        // Later than both weeks, so the current time cuts no day from either.
        t.setNow(newYork(2024, 12, 20, 12, 0));
        for (int i = 0; i < 7; ++i) {
            const QDate day = sunday.addDays(i);
            // The levels run from 10 on the first day to 70 on the last. As they all differ, a row
            // counted in a neighbouring day would change a point, and as they are whole, cutting
            // to a whole percent changes nothing.
            t.addBatteryStatus(newYork(day.year(), day.month(), day.day(), 12, 0), 10.0 * (i + 1));
        }
        UsageDataProvider usage(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
        std::optional<LineChartData> chart;
        t.kit.queues.databaseSync([&] {
            // Both limits are local midnights, found by calendar days. Adding 7 * 24 hours to
            // midnight of 3 November would end the week at 23:00 on Saturday, because that week
            // lasts 169 hours; the March week lasts 167.
            chart = usage.makeChartData(HistoryDateMode::week, sunday.startOfDay(newYorkZone),
                                        sunday.addDays(7).startOfDay(newYorkZone));
        });
        ASSERT_TRUE(chart);
        std::vector<ChartPoint> expected;
        for (int i = 0; i < 7; ++i)
            expected.push_back({double(i), 10.0 * (i + 1)});
        EXPECT_EQ(chart->series.at(0).points, expected);
    }
}

// Lengths are elapsed seconds. On 10 March the clock jumps from 02:00 to 03:00, so hour 2 lasts 0
// seconds. On 3 November the hour from 01:00 runs twice, which gives 2 * 3600 = 7200, and the
// whole day lasts 25 * 3600 = 90000. A key that names no real bucket, such as day 31 of September,
// has length 0.
TEST(DataProvider, BucketsHaveTheirRealLength) {
    DataProviderTestKit t;
    KeySpy spy(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
    using K = DataProvider::BucketKind;
    struct Case {
        const char* name;
        K kind;
        QDateTime periodStart;
        // A clock hour, a day of the month or a month number counted from 1, depending on the
        // kind; for rangeDay it is the offset in days from periodStart, counted from 0.
        qint64 key;
        qint64 seconds;
    } cases[] = {
        {"ordinary hour", K::hour, newYork(2024, 11, 6, 0, 0), 9, 3600},
        {"hour skipped in spring", K::hour, newYork(2024, 3, 10, 0, 0), 2, 0},
        {"hour after the skip", K::hour, newYork(2024, 3, 10, 0, 0), 3, 3600},
        {"hour repeated in the fall", K::hour, newYork(2024, 11, 3, 0, 0), 1, 7200},
        {"hour after the repeat", K::hour, newYork(2024, 11, 3, 0, 0), 2, 3600},
        {"ordinary day", K::day, newYork(2024, 11, 1, 0, 0), 6, 86400},
        {"fall-back day", K::day, newYork(2024, 11, 1, 0, 0), 3, 90000},
        {"spring-forward day", K::day, newYork(2024, 3, 1, 0, 0), 10, 82800},
        {"day 31 of a 30-day month", K::day, newYork(2024, 9, 1, 0, 0), 31, 0},
        {"February of a leap year", K::month, newYork(2024, 1, 1, 0, 0), 2, 29 * 86400},
        {"July", K::month, newYork(2024, 1, 1, 0, 0), 7, 31 * 86400},
        {"March loses an hour", K::month, newYork(2024, 1, 1, 0, 0), 3, 31 * 86400 - 3600},
        {"November gains an hour", K::month, newYork(2024, 1, 1, 0, 0), 11, 30 * 86400 + 3600},
        {"week day 0 is the fall-back Sunday", K::rangeDay, newYork(2024, 11, 3, 0, 0), 0, 90000},
        {"week day 1 after it", K::rangeDay, newYork(2024, 11, 3, 0, 0), 1, 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spy.bucketSeconds(c.kind, c.periodStart, c.key), c.seconds);
    }
}

// Sets the hour, which serves as the key, and the three figures that the providers chart. The
// other fields keep their defaults, so these rows suit matching by hour only.
BatteryStatus row(qint64 hour, double level, double maxCapacity, qint64 cycles) {
    BatteryStatus r;
    r.hour = hour;
    r.batteryLevelPercent = level;
    r.maxCapacity = maxCapacity;
    r.chargeCycles = cycles;
    return r;
}

TEST(DataProvider, ChartEntriesCarryTheLastValueForward) {
    DataProviderTestKit t;
    // chartEntries yields the points of the main line alone, so no source for the design capacity
    // is given here.
    CapacityDataProvider capacity(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection(), {});
    HealthDataProvider health(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
    UsageDataProvider usage(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
    // The grouped operations normally hand the matcher to chartEntries; these cases call it
    // directly and have to bring their own.
    const auto byHour = DataProvider::componentMatch(DataProvider::BucketKind::hour);
    using Points = std::vector<ChartPoint>;
    // The later hour stands first on purpose. Key 8 must still take 87 from the row of hour 9, so
    // the value borrowed backwards comes from the first key that has a row and not from the front
    // of this list.
    const std::vector<BatteryStatus> rows = {row(14, 60.2, 4800, 312), row(9, 87.9, 4900, 311)};

    struct Case {
        const char* name;
        const DataProvider* provider;
        std::vector<qint64> keys;
        std::optional<std::vector<BatteryStatus>> rows;
        // Missing rows and an empty row list both give nothing, whereas rows without keys give an
        // empty list of points.
        std::optional<Points> points;
    } cases[] = {
        {"no rows", &usage, {1, 2}, std::nullopt, std::nullopt},
        {"an empty row list", &usage, {1, 2}, std::vector<BatteryStatus>{}, std::nullopt},
        {"no keys", &usage, {}, rows, Points{}},
        {"usage: level cut to a whole percent, keys before the first row take the first row's value",
         &usage,
         {8, 9, 10, 14, 15},
         rows,
         Points{{8, 60}, {9, 87}, {10, 87}, {14, 60}, {15, 60}}},
        {"capacity: the average as it is",
         &capacity,
         {9, 10, 14},
         rows,
         Points{{9, 4900}, {10, 4900}, {14, 4800}}},
        {"health: the cycle count", &health, {9, 14}, rows, Points{{9, 311}, {14, 312}}},
        {"usage: 99.6 shows 99",
         &usage,
         {3},
         std::vector<BatteryStatus>{row(3, 99.6, 0, 0)},
         Points{{3, 99}}},
    };
    // The level is cut and not rounded: 87.9 becomes 87 and 99.6 becomes 99. A key without a row
    // repeats the key before it, so 10 shows 87 and 15 shows the 60 of hour 14.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.provider->chartEntries(c.keys, c.rows, byHour), c.points);
    }
}

// The two readings in hour 9 average (80 + 70) / 2 = 75. That value fills hours 10 to 13 after it
// and also hours 0 to 8, which have no earlier reading to carry. From hour 14 on the line shows
// 40.
TEST(DataProvider, DayChartCarriesTheLoggedHoursAcrossTheDay) {
    DataProviderTestKit t;
    t.setNow(defaultNow);
    t.addBatteryStatus(newYork(2024, 11, 6, 9, 10), 80);
    t.addBatteryStatus(newYork(2024, 11, 6, 9, 40), 70);
    t.addBatteryStatus(newYork(2024, 11, 6, 14, 5), 40);
    UsageDataProvider usage(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
    std::optional<LineChartData> chart;
    t.kit.queues.databaseSync([&] { chart = usage.makeChartData(HistoryDateMode::day, defaultNow, {}); });
    ASSERT_TRUE(chart);
    std::vector<ChartPoint> expected;
    // The chart stops at hour 15 because the current time is 15:30.
    for (int h = 0; h <= 15; ++h)
        expected.push_back({double(h), h < 14 ? 75.0 : 40.0});
    EXPECT_EQ(chart->series.at(0).points, expected);
    // Besides the level there is a flat 100% line, which needs only two points: one at the first
    // key and one at the last.
    ASSERT_EQ(chart->series.size(), 2u);
    EXPECT_EQ(chart->series[1].label, "100%");
    EXPECT_EQ(chart->series[1].points, (std::vector<ChartPoint>{{0, 100}, {15, 100}}));
}

// Rows that no battery can have written (a tampered or damaged file) join no average.
TEST(DataProvider, ImpossibleStoredRowsAreLeftOut) {
    DataProviderTestKit t;
    t.setNow(defaultNow);
    t.addBatteryStatus(newYork(2024, 11, 6, 9, 10), 80);
    // The level lies outside 0 to 100. Were it averaged with the 80, hour 9 would show 140.
    t.addBatteryStatus(newYork(2024, 11, 6, 9, 20), 200);
    t.addBatteryStatus(newYork(2024, 11, 6, 9, 30), -9.2e18);
    // The level of 70 is plausible, but the capacity of -5 rules out the whole row. If it counted,
    // hour 9 would show 75 and not 80.
    t.addBatteryStatus(newYork(2024, 11, 6, 9, 40), 70, -5);
    t.addBatteryStatus(newYork(2024, 11, 6, 14, 5), 40);
    UsageDataProvider usage(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
    std::optional<LineChartData> chart;
    t.kit.queues.databaseSync([&] { chart = usage.makeChartData(HistoryDateMode::day, defaultNow, {}); });
    ASSERT_TRUE(chart);
    std::vector<ChartPoint> expected;
    // Only the first of the four readings in hour 9 is left, so 80 fills hours 0 to 13.
    for (int h = 0; h <= 15; ++h)
        expected.push_back({double(h), h < 14 ? 80.0 : 40.0});
    EXPECT_EQ(chart->series.at(0).points, expected);
}

TEST(DataProvider, FewerThanTwoPointsGiveNoChartAndTheCompletionRunsOnceOnTheMainQueue) {
    DataProviderTestKit t;
    t.setNow(defaultNow);
    // A start at 15:05 and a current time of 15:30 leave hour 15 as the only key. The reading at
    // 15:10 gives it a value, so the chart is refused for having a single point and not for lack
    // of data.
    t.setHistoryStart(newYork(2024, 11, 6, 15, 5));
    t.addBatteryStatus(newYork(2024, 11, 6, 15, 10), 50);
    HealthDataProvider health(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
    int calls = 0;
    bool onMain = false;
    // Starts as true so that the final check proves the completion ran and received nothing.
    bool hadChart = true;
    t.kit.queues.databaseAsync([&] {
        health.makeChargeCyclesDataSet(HistoryDateMode::day, defaultNow, {},
                                       [&](std::optional<LineChartData> chart) {
                                           ++calls;
                                           onMain = MainQueue::isMainThread();
                                           hadChart = chart.has_value();
                                       });
    });
    t.deliverMain();
    // A second round would bring out a repeated completion, which a single delivery could leave
    // waiting in the queue.
    t.deliverMain();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(hadChart);
}

TEST(DataProvider, TheDesignCapacityLineIsDrawnOnlyWhenTheCapacityIsKnown) {
    for (const std::optional<qint64> design : {std::optional<qint64>(5200), std::optional<qint64>()}) {
        SCOPED_TRACE(design ? "known" : "unknown");
        DataProviderTestKit t;
        t.setNow(defaultNow);
        // The capacity of 3000 differs from the full charge capacity, so a chart drawn from the
        // wrong column would fail. Day 1 has no reading and takes 4900 from day 2; days 3 and 4
        // carry it on until 4800 arrives on day 5.
        t.addBatteryStatus(newYork(2024, 11, 2, 10, 0), 50, 3000, 4900);
        t.addBatteryStatus(newYork(2024, 11, 5, 10, 0), 50, 3000, 4800);
        CapacityDataProvider capacity(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection(),
                                      [design] { return design; });
        std::optional<LineChartData> chart;
        t.kit.queues.databaseAsync([&] {
            capacity.chartData(HistoryDateMode::month, defaultNow, {},
                               [&](std::optional<LineChartData> result) { chart = std::move(result); });
        });
        // The chart is made on the database queue and handed over on the main queue, so nothing is
        // in chart before this call.
        t.deliverMain();
        ASSERT_TRUE(chart);
        const LineChartSeries& main = chart->series.at(0);
        EXPECT_EQ(main.points, (std::vector<ChartPoint>{
                                   {1, 4900}, {2, 4900}, {3, 4900}, {4, 4900}, {5, 4800}, {6, 4800}}));
        EXPECT_EQ(main.label, "FullCharge Capacity");
        EXPECT_EQ(main.shape, LineShape::horizontalBezier);
        if (design) {
            ASSERT_EQ(chart->series.size(), 2u);
            EXPECT_EQ(chart->series[1].label, "Design Capacity");
            // The line spans the keys of the main series, from day 1 to day 6, the current day.
            EXPECT_EQ(chart->series[1].points, (std::vector<ChartPoint>{{1, 5200}, {6, 5200}}));
            EXPECT_EQ(chart->series[1].lineColor, QColor(252, 97, 103));
        } else {
            // With an unknown capacity the second series is left out altogether; the main line is
            // the same in both passes.
            EXPECT_EQ(chart->series.size(), 1u);
        }
    }
}

TEST(DataProvider, TheChargeCycleChartIsDrawnAsSteps) {
    DataProviderTestKit t;
    t.setNow(defaultNow);
    t.addBatteryStatus(newYork(2024, 3, 2, 10, 0), 50, 3000, 4900, 311);
    t.addBatteryStatus(newYork(2024, 4, 2, 10, 0), 50, 3000, 4900, 312);
    HealthDataProvider health(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
    std::optional<LineChartData> chart;
    t.kit.queues.databaseSync([&] { chart = health.makeChartData(HistoryDateMode::year, defaultNow, {}); });
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->series.size(), 1u);
    EXPECT_EQ(chart->series[0].shape, LineShape::stepped);
    // Months count from 1 and indexes from 0, so index 2 is March. The two neighbouring months
    // differ by one cycle, which shows that each keeps its own value.
    EXPECT_EQ(chart->series[0].points.at(2), (ChartPoint{3, 311}));
    EXPECT_EQ(chart->series[0].points.at(3), (ChartPoint{4, 312}));
}

} // namespace

namespace {

// A year chart reads a year of battery readings; it must walk the covering index month by month
// rather than sort the rows or look each one up in the table.
TEST(DataProvider, TheYearQueryReadsOnlyTheCoveringIndexInMonthOrder) {
    DataProviderTestKit t;
    // The provider is a temporary that serves only to work out the period; the result is held by
    // value and outlives it.
    const std::optional<DatePeriod> year =
        DataProvider(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection())
            .yearInterval(defaultNow);
    HistoryQuery plan = DataProvider::batteryStatusQuery(*year, DataProvider::BucketKind::month);
    // A prefix leaves the placeholders as they were, so the bindings of the query still fit.
    plan.sql.prepend("EXPLAIN QUERY PLAN ");
    QStringList details;
    // SQLite puts the readable description of a plan step in the last column.
    for (const auto& row : t.run(plan))
        details << row.back().toString();
    // The list must hold exactly this one step: a sort would add a step of its own, and a lookup
    // in the table would drop the word COVERING. The text is SQLite's own wording, so an update of
    // the library can change it without any change in the query.
    EXPECT_EQ(details, QStringList{"SEARCH BatteryStatus USING COVERING INDEX BatteryStatus_month_dateTime "
                                   "(month=? AND dateTime>? AND dateTime<?)"})
        << details.join("; ").toStdString();
}

} // namespace

namespace {

// Every figure a year chart aggregates is one more step over each of the year's readings, so a
// line chart asks only for the figure it draws, and still reads it from the covering index alone.
TEST(DataProvider, EachLineChartAggregatesOnlyTheFigureItDraws) {
    DataProviderTestKit t;
    // Late December keeps all twelve months in the chart, which the check for 12 points relies on.
    t.setNow(newYork(2024, 12, 20, 12, 0));
    // March averages to a level of (80.6 + 79.6) / 2 = 80.1, shown as 80, and to a full charge
    // capacity of (5000 + 4800) / 2 = 4900. Cycles take the maximum, 302, and not the average,
    // 301.
    t.addBatteryStatus(newYork(2024, 3, 5, 12, 0), 80.6, 4000, 5000, 300);
    t.addBatteryStatus(newYork(2024, 3, 6, 12, 0), 79.6, 3000, 4800, 302);
    t.addBatteryStatus(newYork(2024, 4, 5, 12, 0), 60.2, 3900, 4700, 305);
    CapacityDataProvider capacity(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection(),
                                  [] { return std::nullopt; });
    HealthDataProvider health(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
    UsageDataProvider usage(t.kit.clock, t.kit.defaults, t.kit.queues, t.kit.usage, t.connection());
    const QStringList aggregates = {"avg(batteryLevelPercent)", "avg(capacity)", "avg(maxCapacity)",
                                    "max(chargeCycles)"};
    struct Case {
        const char* name;
        // Deferred so that the chart is made on the database queue while the trace is on.
        std::function<std::optional<LineChartData>()> chart;
        const DataProvider& provider;
        QString aggregate;
        double march;
        double april;
    } cases[] = {
        {"capacity",
         [&] { return capacity.makeChartData(HistoryDateMode::year, newYork(2024, 6, 1, 0, 0), {}); },
         capacity, "avg(maxCapacity)", 4900, 4700},
        {"charge cycles",
         [&] { return health.makeChartData(HistoryDateMode::year, newYork(2024, 6, 1, 0, 0), {}); }, health,
         "max(chargeCycles)", 302, 305},
        {"battery level",
         [&] { return usage.makeChartData(HistoryDateMode::year, newYork(2024, 6, 1, 0, 0), {}); }, usage,
         "avg(batteryLevelPercent)", 80, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList statements;
        std::optional<LineChartData> chart;
        t.kit.queues.databaseSync([&] {
            sqlite3* db = t.kit.history->connection()->getHandle();
            // SQLite calls back as a statement starts and passes its SQL text last. The callback
            // is a plain C function pointer, so the lambda can capture nothing and gets the list
            // through the context argument.
            sqlite3_trace_v2(
                db, SQLITE_TRACE_STMT,
                [](unsigned, void* context, void*, void* sql) {
                    static_cast<QStringList*>(context)->append(
                        QString::fromUtf8(static_cast<const char*>(sql)));
                    return 0;
                },
                &statements);
            chart = c.chart();
            // The trace has to end here: the connection outlives this pass of the loop, but the
            // list that the callback writes to does not.
            sqlite3_trace_v2(db, 0, nullptr, nullptr);
        });
        ASSERT_TRUE(chart);
        const std::vector<ChartPoint>& points = chart->series.at(0).points;
        ASSERT_EQ(points.size(), 12u);
        EXPECT_EQ(points.at(2), (ChartPoint{3, c.march}));
        EXPECT_EQ(points.at(3), (ChartPoint{4, c.april}));
        // One statement must supply the whole chart; a query per month would show up here as
        // twelve.
        ASSERT_EQ(statements.size(), 1);
        // Both directions are checked: the figure drawn must be in the statement, and the three
        // others must be absent.
        for (const QString& aggregate : aggregates)
            EXPECT_EQ(statements.first().contains(aggregate), aggregate == c.aggregate)
                << aggregate.toStdString() << " in " << statements.first().toStdString();

        const std::optional<DatePeriod> year = c.provider.yearInterval(newYork(2024, 6, 1, 0, 0));
        // The plan is taken for the provider's own figures, so a figure outside the index would
        // show as a plan without COVERING.
        HistoryQuery plan =
            DataProvider::batteryStatusQuery(*year, DataProvider::BucketKind::month, c.provider.figures());
        plan.sql.prepend("EXPLAIN QUERY PLAN ");
        QStringList details;
        for (const auto& row : t.run(plan))
            details << row.back().toString();
        EXPECT_EQ(details,
                  QStringList{"SEARCH BatteryStatus USING COVERING INDEX BatteryStatus_month_dateTime "
                              "(month=? AND dateTime>? AND dateTime<?)"});
    }
}

} // namespace
