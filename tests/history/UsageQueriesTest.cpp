/*
 * Stores energy rows at chosen times, runs the usage queries over them, and checks the time
 * window, the grouping by process and the ways the energy reader can fail. A query object takes
 * its window from the clock and hands out a query with two bound times; the tests read the outcome
 * either as raw rows through the kit or as EnergyHistory records. The window bounds are checked on
 * the bindings alone, so that test needs no database.
 */
#include "history/UsageQueries.h"

#include "DataProviderTestKit.h"
#include "history/EnergyHistoryReader.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

namespace {

// Three days after New York went back to standard time, so the 2 and 24 hour windows counted back
// from here hold no clock change.
const QDateTime now = newYork(2024, 11, 6, 15, 30);

TEST(UsageQueries, BothEndsOfTheWindowAreCounted) {
    DataProviderTestKit t;
    t.setNow(now);
    const QDateTime start = now.addSecs(-2 * 3600);
    // The values make each choice of rows recognisable. The two rows on the bounds give an average
    // CPU of (2 + 4) / 2 = 3 and a power sum of 100 + 10 = 110; letting in the early row would
    // make the power 1110, the late one 111.
    t.addEnergy(start.addSecs(-1), "Mail", 1, 1000);
    t.addEnergy(start, "Mail", 2, 100);
    t.addEnergy(now, "Mail", 4, 10);
    t.addEnergy(now.addSecs(1), "Mail", 8, 1);
    const UsageQueries queries(t.kit.clock, {});
    const Rows rows = t.run(queries.historyQueryLast2Hours());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), "Mail");
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 3);
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 110);
}

TEST(UsageQueries, OneProcessUnderTwoPathsGivesOneRecord) {
    DataProviderTestKit t;
    t.setNow(now);
    // Same name, different paths: CPU is averaged to (1 + 3) / 2 = 2 and power is summed to 5 + 7
    // = 12.
    t.addEnergy(now.addSecs(-600), "Helper", 1, 5, QString("/opt/a/Helper"));
    t.addEnergy(now.addSecs(-300), "Helper", 3, 7, QString("/opt/b/Helper"));
    t.addEnergy(now.addSecs(-300), "Other", 1, 1);
    const UsageQueries queries(t.kit.clock, {});
    std::optional<std::vector<EnergyHistory>> records;
    t.kit.queues.databaseSync([&] {
        records = EnergyHistoryReader::fetchEnergyHistory(t.kit.history->connection(),
                                                          queries.historyQueryLast24Hours(), t.kit.usage);
    });
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    // Sorted by name so that the checks by index don't depend on the order in which the query
    // returns its groups.
    std::sort(records->begin(), records->end(),
              [](const EnergyHistory& a, const EnergyHistory& b) { return a.processName < b.processName; });
    const EnergyHistory& helper = records->at(0);
    EXPECT_EQ(helper.processName, "Helper");
    EXPECT_DOUBLE_EQ(helper.cpuPercent, 2);
    EXPECT_DOUBLE_EQ(helper.power, 12);
    // Which of the two paths survives the grouping is left open.
    EXPECT_TRUE(helper.path == "/opt/a/Helper" || helper.path == "/opt/b/Helper");
    // "Other" was stored without a path, and that must come back as no value.
    EXPECT_FALSE(records->at(1).path);
}

TEST(UsageQueries, TheEnergyReaderWithoutATableReportsError9AndWithoutAConnectionGivesNothing) {
    DataProviderTestKit t;
    std::optional<std::vector<EnergyHistory>> records;
    t.kit.queues.databaseSync([&] {
        // With the table gone the query fails: the caller gets an empty list and the error is
        // reported. A null connection, below, gives no list at all.
        t.kit.history->connection()->exec("DROP TABLE EnergyHistory");
        records = EnergyHistoryReader::fetchEnergyHistory(t.kit.history->connection(),
                                                          UsageQueries::historyQuery(now, now), t.kit.usage);
    });
    ASSERT_TRUE(records);
    EXPECT_TRUE(records->empty());
    EXPECT_EQ(t.kit.errorCodes(), QStringList{"9"});
    EXPECT_FALSE(
        EnergyHistoryReader::fetchEnergyHistory(nullptr, UsageQueries::historyQuery(now, now), t.kit.usage));
}

TEST(UsageQueries, WindowBounds) {
    ManualClock clock(newYork(2024, 11, 3, 12, 0), QTimeZone("America/New_York"));
    const QDateTime lastCharge = newYork(2024, 11, 2, 22, 15);
    // With no stored charge, or no function to ask for one, the start falls back to the current
    // time, which makes the window empty instead of unbounded.
    struct Case {
        const char* name;
        HistoryQuery query;
        QDateTime start;
    } cases[] = {
        {"since the last charge",
         UsageQueries(clock, [&] { return std::optional(lastCharge); }).historyQuerySince(), lastCharge},
        {"since the last charge, none stored",
         UsageQueries(clock, [] { return std::optional<QDateTime>(); }).historyQuerySince(), clock.now()},
        {"since the last charge, no battery reader", UsageQueries(clock, {}).historyQuerySince(),
         clock.now()},
        {"last 2 hours", UsageQueries(clock, {}).historyQueryLast2Hours(), clock.now().addSecs(-7200)},
        // The fall-back day has 25 hours: the window is 24 elapsed hours, from 13:00 the day before.
        {"last 24 hours across the fall-back change", UsageQueries(clock, {}).historyQueryLast24Hours(),
         newYork(2024, 11, 2, 13, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start is bound first and the end second; the end is the clock's current time in all
        // cases.
        ASSERT_EQ(c.query.bindings.size(), 2u);
        EXPECT_EQ(c.query.bindings[0].toDateTime(), c.start);
        EXPECT_EQ(c.query.bindings[1].toDateTime(), clock.now());
    }
}

TEST(UsageQueries, ApplicationListSelections) {
    DataProviderTestKit t;
    EXPECT_TRUE(t.run(UsageQueries::excludedAppsQuery()).empty());
    EXPECT_TRUE(t.run(UsageQueries::quitAppsQuery()).empty());
}

} // namespace
