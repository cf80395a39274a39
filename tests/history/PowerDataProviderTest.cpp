/*
 * Adds power-history rows at New York times, asks the provider for summaries or charts on the
 * database queue and checks keys, percentages, legends and delivery on the main queue. A chart has
 * two series: background bars of 100 for the whole period, and stacked bars of four shares in the
 * order on battery, charging, charged, sleeping. A share is the seconds spent in a state divided
 * by the real length of the bucket, so days and hours around a daylight-saving change need their
 * own divisor. A completion must run once, with or without data.
 */
#include "history/PowerDataProvider.h"

#include "DataProviderTestKit.h"
#include "foundation/MainQueue.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

namespace {

const QTimeZone newYorkZone("America/New_York");
// Three days after the clocks went back on 3 November, and in the middle of an hour.
const QDateTime defaultNow = newYork(2024, 11, 6, 15, 30);

struct PowerKit : DataProviderTestKit {
    PowerKit() { setNow(defaultNow); }
    PowerDataProvider provider{kit.clock, kit.defaults, kit.queues, kit.usage, connection()};

    std::optional<BarChartData> chart(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                      const std::optional<QDateTime>& end = {}) {
        std::optional<BarChartData> result;
        kit.queues.databaseSync([&] { result = provider.makeChartData(mode, start, end); });
        return result;
    }
    // Reads the stacked series, the second of the two, for the bucket with that key. No chart and
    // no such bucket both give an empty vector, so check the size before indexing the result.
    // Comparing doubles with == works because the keys are whole numbers.
    std::vector<double> bucket(HistoryDateMode mode, const QDateTime& start, double key,
                               const std::optional<QDateTime>& end = {}) {
        const auto data = chart(mode, start, end);
        if (!data)
            return {};
        for (const BarChartPoint& p : data->series.at(1).points)
            if (p.x == key)
                return p.yValues;
        return {};
    }
};

TEST(PowerDataProvider, EachStateCountsInOneClassAtMost) {
    using P = PowerDataProvider;
    // Charged holds for 1 and 3, charging for 6. 2 alone, external power without charging or a
    // full battery, belongs to no class, and 8 counts as sleeping but 10, which adds 2 to it, does
    // not.
    const std::vector<std::pair<qint64, std::optional<P::StateClass>>> cases = {
        {0, P::onBattery}, {1, P::charged},  {2, std::nullopt},  {3, P::charged},
        {6, P::charging},  {8, P::sleeping}, {10, std::nullopt},
    };
    for (const auto& [raw, expected] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(P::stateClass(StateOptions(raw)), expected);
    }
}

TEST(PowerDataProvider, StatesOfAnHourBucketAreShareOfTheHour) {
    // 1800 of 3600 seconds give 50 and 900 give 25. The last two rows are of states without a
    // class, so their 600 seconds are missing from the sum, which is 75 and not 100.
    PowerKit t;
    t.addPowerHistory(newYork(2024, 11, 6, 10, 0), 1800, 0);
    t.addPowerHistory(newYork(2024, 11, 6, 10, 30), 900, 6);
    t.addPowerHistory(newYork(2024, 11, 6, 10, 45), 300, 2);  // external power, neither charging nor full
    t.addPowerHistory(newYork(2024, 11, 6, 10, 50), 300, 10); // asleep on external power
    EXPECT_EQ(t.bucket(HistoryDateMode::day, defaultNow, 10), (std::vector<double>{50, 25, 0, 0}));
}

// Each row but the last fills its bucket exactly, so 100 comes out just when the divisor is the
// real length: with a fixed 86400 the 90000-second day would give about 104.2 and the 82800-second
// day about 95.8. The skipped hour still has a bucket, with 0 in it.
TEST(PowerDataProvider, BucketsAreMeasuredByTheirOwnLength) {
    struct Case {
        const char* name;
        HistoryDateMode mode;
        QDateTime rowAt;
        qint64 seconds;
        QDateTime start;
        double key;
        std::optional<QDateTime> end;
        double onBattery;
    } cases[] = {
        {"July fully on battery, history from February",
         HistoryDateMode::year,
         newYork(2024, 7, 1, 0, 0),
         31 * 86400,
         newYork(2024, 3, 1, 0, 0),
         7,
         {},
         100},
        {"the repeated fall-back hour holds two hours",
         HistoryDateMode::day,
         newYork(2024, 11, 3, 1, 0),
         7200,
         newYork(2024, 11, 3, 12, 0),
         1,
         {},
         100},
        {"the 25-hour fall-back day fully on battery", HistoryDateMode::week, newYork(2024, 11, 3, 0, 0),
         90000, newYork(2024, 11, 3, 0, 0), 0, newYork(2024, 11, 10, 0, 0), 100},
        {"the 23-hour spring day in its month",
         HistoryDateMode::month,
         newYork(2024, 3, 10, 0, 0),
         82800,
         newYork(2024, 3, 1, 0, 0),
         10,
         {},
         100},
        {"the hour the clock skips is empty",
         HistoryDateMode::day,
         newYork(2024, 3, 10, 3, 0),
         3600,
         newYork(2024, 3, 10, 12, 0),
         2,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerKit t;
        t.setHistoryStart(newYork(2024, 2, 10, 0, 0));
        t.addPowerHistory(c.rowAt, c.seconds, 0);
        const std::vector<double> values = t.bucket(c.mode, c.start, c.key, c.end);
        ASSERT_EQ(values.size(), 4u);
        EXPECT_DOUBLE_EQ(values[0], c.onBattery);
    }
}

// 12456 seconds are 3.46 hours, shown as 3.5. 0.25 and 1.25 are exact in binary and end as 0.2 and
// 1.2, while the week's 20.5 goes up to 21.
TEST(PowerDataProvider, LegendsCarryThePeriodsHours) {
    struct Case {
        const char* name;
        HistoryDateMode mode;
        qint64 seconds;
        std::vector<QString> labels;
    } cases[] = {
        {"day: one decimal",
         HistoryDateMode::day,
         12456,
         {"On Battery 3.5h", "Charging 0.0h", "Charged 0.0h", "Sleep 0.0h"}},
        // A tie in decimal is not one in binary: rounded as printf does, the exact value decides.
        {"day: a quarter hour as printf rounds it",
         HistoryDateMode::day,
         900,
         {"On Battery 0.2h", "Charging 0.0h", "Charged 0.0h", "Sleep 0.0h"}},
        {"day: an hour and a quarter",
         HistoryDateMode::day,
         4500,
         {"On Battery 1.2h", "Charging 0.0h", "Charged 0.0h", "Sleep 0.0h"}},
        {"week: whole hours, halves away from zero",
         HistoryDateMode::week,
         73800,
         {"On Battery 21h", "Charging 0h", "Charged 0h", "Sleep 0h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerKit t;
        // Spread over hours, as logging cuts intervals at clock hours.
        qint64 left = c.seconds;
        QDateTime at = newYork(2024, 11, 4, 0, 0);
        while (left > 0) {
            // 12456 becomes three pieces of 3600 and one of 1656, and even 73800 seconds still fit
            // into 4 November.
            const qint64 piece = std::min<qint64>(left, 3600);
            t.addPowerHistory(at, piece, 0);
            left -= piece;
            at = at.addSecs(3600);
        }
        // The day chart has to ask for 4 November, where the rows are; the week starts on the
        // Sunday before it.
        const auto data =
            t.chart(c.mode, newYork(2024, 11, 3, 0, 0).addDays(c.mode == HistoryDateMode::day ? 1 : 0),
                    newYork(2024, 11, 10, 0, 0));
        ASSERT_TRUE(data);
        ASSERT_EQ(data->series.size(), 2u);
        EXPECT_EQ(data->series[1].stackLabels, c.labels);
        EXPECT_EQ(data->series[1].legendSymbol, LegendSymbol::circle);
        EXPECT_EQ(data->series[0].legendSymbol, LegendSymbol::none);
        EXPECT_EQ(data->series[1].colors, (std::vector<QColor>{QColor(252, 97, 103), QColor(253, 148, 38),
                                                               QColor(83, 215, 105), QColor(21, 126, 251)}));
    }
}

TEST(PowerDataProvider, BackgroundBarsCoverEveryBucketOfThePeriod) {
    PowerKit t;
    // A period without rows yields no chart, so the September row serves the month and the
    // November row the day and the week.
    t.addPowerHistory(newYork(2024, 9, 3, 10, 0), 600, 0);
    t.addPowerHistory(newYork(2024, 11, 4, 10, 0), 600, 0);
    auto xs = [](const std::optional<BarChartData>& data) {
        std::vector<double> keys;
        for (const BarChartPoint& p : data->series.at(0).points) {
            EXPECT_EQ(p.yValues, std::vector<double>{100});
            keys.push_back(p.x);
        }
        return keys;
    };
    auto span = [](int first, int last) {
        std::vector<double> keys;
        for (int k = first; k <= last; ++k)
            keys.push_back(k);
        return keys;
    };
    const auto day = t.chart(HistoryDateMode::day, newYork(2024, 11, 4, 12, 0));
    ASSERT_TRUE(day);
    EXPECT_EQ(xs(day), span(0, 23));
    const auto week = t.chart(HistoryDateMode::week, newYork(2024, 11, 3, 0, 0), newYork(2024, 11, 10, 0, 0));
    ASSERT_TRUE(week);
    EXPECT_EQ(xs(week), span(0, 6));
    // Any day selects its month: asked for with the 20th, the keys still run from 1 to 30.
    const auto month = t.chart(HistoryDateMode::month, newYork(2024, 9, 20, 0, 0));
    ASSERT_TRUE(month);
    EXPECT_EQ(xs(month), span(1, 30));
    const auto year = t.chart(HistoryDateMode::year, defaultNow);
    ASSERT_TRUE(year);
    EXPECT_EQ(xs(year), span(1, 12));
    // A mode the page does not know is shown as a day.
    const auto unknown = t.chart(static_cast<HistoryDateMode>(9), newYork(2024, 11, 4, 12, 0));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(xs(unknown), span(0, 23));
}

TEST(PowerDataProvider, TheChartReachesTheMainQueueOnce) {
    PowerKit t;
    t.addPowerHistory(newYork(2024, 11, 6, 9, 0), 1800, 0);
    int calls = 0;
    std::optional<BarChartData> delivered;
    // The completion writes to locals by reference, so they must live until deliverMain has run
    // it. The second deliverMain would bring out a repeated call.
    t.kit.queues.databaseAsync([&] {
        t.provider.makePowerChartData(HistoryDateMode::day, defaultNow, {},
                                      [&](std::optional<BarChartData> data) {
                                          ++calls;
                                          EXPECT_TRUE(MainQueue::isMainThread());
                                          delivered = std::move(data);
                                      });
    });
    t.deliverMain();
    t.deliverMain();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(delivered);
    ASSERT_EQ(delivered->series.size(), 2u);
    EXPECT_EQ(delivered->series[1].points.at(9).yValues, (std::vector<double>{50, 0, 0, 0}));
    // Stacked points run from hour 0 to 15, the hour of the clock's 15:30, whereas the background
    // has 24.
    EXPECT_EQ(delivered->series[1].points.size(), 16u);
}

TEST(PowerDataProvider, EachDayOfTheFallBackWeekKeepsItsOwnRows) {
    PowerKit t;
    // Moves the clock past the week; at the default time 7 to 9 November would still lie ahead.
    t.setNow(newYork(2024, 12, 1, 12, 0));
    // Each day gets a different amount, so a row counted on the wrong day shows. Twelve hours
    // after midnight is 11:00 on 3 November, because the hour from 1:00 comes twice.
    for (int i = 0; i < 7; ++i)
        t.addPowerHistory(QDate(2024, 11, 3).addDays(i).startOfDay(newYorkZone).addSecs(12 * 3600),
                          360 * (i + 1), 0);
    const auto data = t.chart(HistoryDateMode::week, newYork(2024, 11, 3, 0, 0), newYork(2024, 11, 10, 0, 0));
    ASSERT_TRUE(data);
    const std::vector<BarChartPoint>& points = data->series.at(1).points;
    ASSERT_EQ(points.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // 360 of 90000 seconds are 0.4 percent on the first day; 720 of 86400 are about 0.83 on
        // the second.
        const double length = i == 0 ? 90000 : 86400;
        EXPECT_EQ(points[i].x, i);
        EXPECT_DOUBLE_EQ(points[i].yValues.at(0), 360.0 * (i + 1) / length * 100);
    }
}

TEST(PowerDataProvider, NoChartWithoutTimeInAnyStateButTheCompletionStillRunsOnce) {
    struct Case {
        const char* name;
        HistoryDateMode mode;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        bool background;
    } cases[] = {
        {"an empty day", HistoryDateMode::day, newYork(2024, 11, 5, 12, 0), {}, true},
        {"a future day", HistoryDateMode::day, newYork(2024, 11, 9, 12, 0), {}, true},
        {"a future week", HistoryDateMode::week, newYork(2024, 11, 10, 0, 0), newYork(2024, 11, 17, 0, 0),
         true},
        {"a day without a date", HistoryDateMode::day, std::nullopt, {}, true},
        {"a week without its end", HistoryDateMode::week, newYork(2024, 11, 3, 0, 0), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerKit t;
        // Keeps the table from being empty. Even the week from 3 November, which this row follows,
        // gets no chart without an end.
        t.addPowerHistory(newYork(2024, 11, 6, 9, 0), 600, 0);
        std::optional<PowerDataProvider::BackgroundAndSummary> summary;
        t.kit.queues.databaseSync([&] { summary = t.provider.stateSummary(c.mode, c.start, c.end); });
        EXPECT_EQ(summary->first.has_value(), c.background);
        EXPECT_FALSE(summary->second && summary->second->stackedPoints);

        int calls = 0;
        // Both flags start opposite to what is expected, so a completion that does not run cannot
        // pass.
        bool onMain = false;
        bool hadChart = true;
        t.kit.queues.databaseAsync([&] {
            t.provider.makePowerChartData(c.mode, c.start, c.end, [&](std::optional<BarChartData> data) {
                ++calls;
                onMain = MainQueue::isMainThread();
                hadChart = data.has_value();
            });
        });
        t.deliverMain();
        t.deliverMain();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMain);
        EXPECT_FALSE(hadChart);
    }
}

TEST(PowerDataProvider, APowerHistoryQueryThatCannotBePreparedReportsError4) {
    PowerKit t;
    // Dropping the table makes the next PowerHistory query fail while it is being prepared. The
    // call must still return a summary, one without stacked points, and report code 4.
    t.kit.queues.databaseSync([&] { t.kit.history->connection()->exec("DROP TABLE PowerHistory"); });
    std::optional<PowerStateSummary> summary;
    t.kit.queues.databaseSync(
        [&] { summary = t.provider.groupedSummary(defaultNow, DataProvider::BucketKind::hour); });
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->stackedPoints);
    EXPECT_EQ(t.kit.errorCodes(), QStringList{"4"});
}

} // namespace
