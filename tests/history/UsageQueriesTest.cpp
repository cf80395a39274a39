#include "history/UsageQueries.h"

#include "DataProviderTestKit.h"

#include <gtest/gtest.h>

namespace {

const QDateTime now = newYork(2024, 11, 6, 15, 30);

TEST(UsageQueries, BothEndsOfTheWindowAreCounted) {
    DataProviderTestKit t;
    t.setNow(now);
    const QDateTime start = now.addSecs(-2 * 3600);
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

TEST(UsageQueries, OneProcessUnderTwoPathsGivesOneRow) {
    DataProviderTestKit t;
    t.setNow(now);
    t.addEnergy(now.addSecs(-600), "Helper", 1, 5, QString("/opt/a/Helper"));
    t.addEnergy(now.addSecs(-300), "Helper", 3, 7, QString("/opt/b/Helper"));
    t.addEnergy(now.addSecs(-300), "Other", 1, 1);
    const UsageQueries queries(t.kit.clock, {});
    Rows rows = t.run(queries.historyQueryLast24Hours());
    ASSERT_EQ(rows.size(), 2u);
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a[0].toString() < b[0].toString(); });
    EXPECT_EQ(rows[0][0].toString(), "Helper");
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 12);
    EXPECT_TRUE(rows[0][3].toString() == "/opt/a/Helper" || rows[0][3].toString() == "/opt/b/Helper");
    EXPECT_TRUE(rows[1][3].isNull());
}

TEST(UsageQueries, WindowBounds) {
    ManualClock clock(newYork(2024, 11, 3, 12, 0), QTimeZone("America/New_York"));
    const QDateTime lastCharge = newYork(2024, 11, 2, 22, 15);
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
