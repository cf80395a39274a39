/*
 * Checks the lists of quit rules and excluded apps in the history store, the text made from the
 * charge averages, and the clearing of history tables. Lists are fetched and saved on the database
 * queue, and a save is accepted only after a fetch of the same list has succeeded in this run.
 * Most tests plant rows or alter tables through a second connection and then ask the manager for
 * its result. A successful clear ends in a notification, which the tests count after draining the
 * queues.
 */
#include "HistoryTestKit.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Statements run on a second connection, as another process would.
void exec(HistoryTestKit& kit, const char* sql) {
    // Opened without the create flag, so the manager must have made the file first. The connection
    // closes on return and holds no lock while the manager works.
    SQLite::Database db(kit.databasePath().toStdString(), SQLite::OPEN_READWRITE);
    db.exec(sql);
}

QuitAppRecord rule(const QString& name, const QString& path, int action = 0) {
    return {name, QUrl::fromLocalFile(path), "org.example." + name, 15, 0, true, action};
}

TEST(StoredLists, HostileNamesRoundTrip) {
    HistoryTestKit kit;
    HistoryManager& h = kit.startHistory();
    // Quotes and semicolons would break a statement pasted together from text. The path with a
    // space and a literal %20 tests the stored URL: decoded once too often, it would name another
    // file.
    const QList<QuitAppRecord> rules = {rule("Robert'); DROP TABLE QuitApps;--", "/opt/it's \"quoted\"/app"),
                                        rule("; DROP TABLE ExcludedApps", "/usr/bin/x y%20z", 2)};
    const QList<ExcludedAppRecord> excluded = {
        {"O'Brien \"Files\"", QUrl::fromLocalFile("/opt/a;b/c"), "x'y"}};
    kit.queues.databaseSync([&] {
        // Both lists have to be fetched first, even while empty, or the saves below would be
        // refused.
        ASSERT_TRUE(h.fetchQuitApps());
        ASSERT_TRUE(h.fetchExcludedApps());
        EXPECT_TRUE(h.saveQuitApps(rules));
        EXPECT_TRUE(h.saveExcludedApps(excluded));
    });
    kit.queues.databaseSync([&] {
        EXPECT_EQ(h.fetchQuitApps(), rules);
        EXPECT_EQ(h.fetchExcludedApps(), excluded);
    });
    EXPECT_EQ(kit.count("QuitApps"), 2);
    // Saving replaces the list, and an empty list is a valid one.
    kit.queues.databaseSync([&] { EXPECT_TRUE(h.saveQuitApps({rules[1]})); });
    EXPECT_EQ(kit.count("QuitApps"), 1);
    kit.queues.databaseSync([&] { EXPECT_TRUE(h.saveExcludedApps({})); });
    EXPECT_EQ(kit.count("ExcludedApps"), 0);
    EXPECT_TRUE(kit.errorCodes().isEmpty());
}

TEST(StoredLists, AFailedSaveKeepsTheStoredList) {
    HistoryTestKit kit;
    HistoryManager& h = kit.startHistory();
    const QList<QuitAppRecord> before = {rule("Editor", "/usr/bin/editor")};
    kit.queues.databaseSync([&] {
        ASSERT_TRUE(h.fetchQuitApps());
        ASSERT_TRUE(h.saveQuitApps(before));
    });
    // The refused rule is the second of the new list, so a save that went row by row without a
    // transaction could leave Music behind and Editor gone.
    exec(kit, "CREATE TRIGGER refuse BEFORE INSERT ON QuitApps WHEN NEW.appName = 'Boom' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    kit.queues.databaseSync([&] {
        EXPECT_FALSE(h.saveQuitApps({rule("Music", "/usr/bin/music"), rule("Boom", "/usr/bin/boom")}));
        EXPECT_EQ(h.fetchQuitApps(), before);
    });
}

// A manager that has not read a list cannot know what a save would wipe out, so it refuses, even
// when the new list is empty. The same holds after a fetch that failed.
TEST(StoredLists, AListThatCouldNotBeLoadedIsNeverWrittenOver) {
    HistoryTestKit kit;
    HistoryManager& h = kit.startHistory();
    exec(kit, "INSERT INTO QuitApps VALUES ('Editor', 'file:///usr/bin/editor', 'e', 10, 2, 0, 0)");
    exec(kit, "INSERT INTO ExcludedApps VALUES ('Files', 'file:///usr/bin/files', 'f')");
    kit.queues.databaseSync([&] {
        // Nothing has been read yet in this run.
        EXPECT_FALSE(h.saveQuitApps({}));
        EXPECT_FALSE(h.deleteAllExcludedApps());
    });
    EXPECT_EQ(kit.count("QuitApps"), 1);
    EXPECT_EQ(kit.count("ExcludedApps"), 1);

    exec(kit, "ALTER TABLE ExcludedApps RENAME TO ExcludedAppsAside");
    kit.queues.databaseSync([&] {
        EXPECT_FALSE(h.fetchExcludedApps().has_value());
        EXPECT_FALSE(h.saveExcludedApps({}));
    });
    // The failed fetch and the three refused writes leave one code between them.
    EXPECT_EQ(kit.errorCodes(), QStringList{"7"});
    exec(kit, "ALTER TABLE ExcludedAppsAside RENAME TO ExcludedApps");
    EXPECT_EQ(kit.count("ExcludedApps"), 1);
}

TEST(StoredLists, RowsThatAreNotRulesAreSkipped) {
    HistoryTestKit kit;
    HistoryManager& h = kit.startHistory();
    // Good is the only rule to survive. The others have an empty URL, a raw space in the URL, an
    // action outside 0 to 2, a 7 in the fifth column, or the URL of a rule already read: of two
    // rows with the same URL the first wins.
    exec(kit, "INSERT INTO QuitApps VALUES ('Good', 'file:///usr/bin/good', 'g', 10, 2, 0, 1);"
              "INSERT INTO QuitApps VALUES ('Empty', '', 'e', 10, 2, 0, 0);"
              "INSERT INTO QuitApps VALUES ('Spaced', 'file:///Apps/My App', 's', 10, 2, 0, 0);"
              "INSERT INTO QuitApps VALUES ('Action3', 'file:///usr/bin/three', 't', 10, 2, 0, 3);"
              "INSERT INTO QuitApps VALUES ('Power7', 'file:///usr/bin/seven', 'p', 10, 7, 0, 0);"
              "INSERT INTO QuitApps VALUES ('Again', 'file:///usr/bin/good', 'g2', 5, 0, 1, 2);"
              "INSERT INTO ExcludedApps VALUES ('Files', 'file:///usr/bin/files', 'f');"
              "INSERT INTO ExcludedApps VALUES ('Bad', 'not a url', 'b');");
    kit.queues.databaseSync([&] {
        const auto rules = h.fetchQuitApps();
        ASSERT_TRUE(rules);
        ASSERT_EQ(rules->size(), 1);
        EXPECT_EQ(rules->at(0).appName, "Good");
        EXPECT_EQ(rules->at(0).appAction, 1);
        const auto excluded = h.fetchExcludedApps();
        ASSERT_TRUE(excluded);
        ASSERT_EQ(excluded->size(), 1);
        EXPECT_EQ(excluded->at(0).appName, "Files");
    });
    // Six rows are skipped but three codes come out, so some rows are dropped without a report.
    EXPECT_EQ(kit.errorCodes(), (QStringList{"5", "5", "8"}));
    const auto events = kit.usage.recordedEvents();
    EXPECT_EQ(events[1].properties.value("Message"), "Invalid url from string: file:///Apps/My App");
}

TEST(StoredLists, NoConnectionReadsAndWritesNothing) {
    HistoryTestKit kit;
    HistoryManager& h = kit.makeHistory();
    kit.queues.databaseSync([&] {
        EXPECT_FALSE(h.fetchQuitApps());
        EXPECT_FALSE(h.saveQuitApps({}));
        EXPECT_FALSE(h.averageTimePerChargeText());
        // The text is missing for a connected store without rows too, so `answered` is checked as
        // well.
        EXPECT_FALSE(h.averageTimePerChargeReply().answered);
        h.clearHistory();
    });
    EXPECT_TRUE(kit.errorCodes().isEmpty());
}

// ---- average time per charge ----

struct AverageCase {
    const char* name;
    std::vector<std::pair<double, double>> rows; // averageTime, seconds before now
    std::optional<QString> text;
};

// GoogleTest finds this through the namespace of the type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const AverageCase& c, std::ostream* os) {
    *os << c.name;
}

class AverageTimePerCharge : public ::testing::TestWithParam<AverageCase> {};

TEST_P(AverageTimePerCharge, IsTheLastSevenDaysTimes100) {
    const AverageCase& c = GetParam();
    HistoryTestKit kit;
    HistoryManager& h = kit.startHistory();
    const double now = kit.clock.nowSeconds();
    {
        SQLite::Database db(kit.databasePath().toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement insert(db, "INSERT INTO AverageTimePerCharge VALUES (?, ?)");
        for (const auto& [average, ago] : c.rows) {
            // A statement that has run must be reset before new values can be bound.
            insert.reset();
            insert.bind(1, average);
            insert.bind(2, now - ago);
            insert.exec();
        }
    }
    std::optional<QString> text;
    kit.queues.databaseSync([&] { text = h.averageTimePerChargeText(); });
    EXPECT_EQ(text, c.text);
}

constexpr double week = 7 * 86400.0;

// The average is in seconds per percent, so a full charge takes a hundred times that: 36 gives
// 3600 seconds, or 1:00. 245.7 gives 24570 seconds, which is 6 hours and 49.5 minutes, and the
// half minute is cut off. Both ends of the week count: a row exactly seven days old and a row
// stamped now are in.
INSTANTIATE_TEST_SUITE_P(Rows, AverageTimePerCharge,
                         ::testing::Values(AverageCase{"NoRows", {}, std::nullopt},
                                           AverageCase{"OneHour", {{36, 60}}, QString("1:00")},
                                           AverageCase{"Fraction", {{245.7, 60}}, QString("6:49")},
                                           AverageCase{"Average", {{30, 60}, {42, 120}}, QString("1:00")},
                                           AverageCase{"AtTheWeeksStart", {{36, week}}, QString("1:00")},
                                           AverageCase{"JustBeforeIt", {{36, week + 1}}, std::nullopt},
                                           AverageCase{"AtNow", {{72, 0}}, QString("2:00")},
                                           AverageCase{"InTheFuture", {{36, -1}}, std::nullopt},
                                           // Damaged rows: no text rather than a wrapped number.
                                           AverageCase{"Huge", {{1e300, 60}}, std::nullopt},
                                           AverageCase{"Negative", {{-36, 60}}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- clearing ----

TEST(Clearing, HistoryKeepsEnergyAndListsAndRestartsTheHistoryDate) {
    HistoryTestKit kit;
    HistoryManager& h = kit.startHistory();
    exec(kit, "INSERT INTO BatteryStatus VALUES (80, 3000, 4000, 10, 1, 2024, 1, 1, 0, 0, 0);"
              "INSERT INTO PowerHistory VALUES (60, 1, 2024, 1, 1, 0, 0, 0);"
              "INSERT INTO EnergyHistory VALUES ('Editor', 1, 1, NULL, 1, 2024, 1, 1, 0, 0);"
              "INSERT INTO QuitApps VALUES ('Editor', 'file:///usr/bin/editor', 'e', 10, 2, 0, 0);");
    kit.defaults.set(HistoryManager::startHistoryDate, 5.0);
    int posted = 0;
    kit.center.addObserver(&kit, "historyLoggingDataDidUpdate", [&](const Notification& n) {
        ++posted;
        EXPECT_EQ(n.sender, &h);
    });
    // Moves the time away from the start, so the new history date can be told from one set at
    // startup.
    kit.clock.advance(100);
    kit.queues.databaseAsync([&] { h.clearHistory(); });
    kit.drain();
    // Work queued during the first drain gets its turn in the second.
    kit.drain();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(kit.count("BatteryStatus"), 0);
    EXPECT_EQ(kit.count("PowerHistory"), 0);
    EXPECT_EQ(kit.count("EnergyHistory"), 1);
    EXPECT_EQ(kit.count("QuitApps"), 1);
    EXPECT_EQ(kit.defaults.doubleForKey(HistoryManager::startHistoryDate), kit.clock.nowSeconds());
    // The callback refers to locals of this test and must be gone before they are.
    kit.center.removeObserver(&kit);
}

TEST(Clearing, AFailedClearPostsNothingAndKeepsTheHistoryDate) {
    HistoryTestKit kit;
    HistoryManager& h = kit.startHistory();
    // SQLite fires this trigger once per deleted row, so PowerHistory needs the row planted here;
    // with an empty table nothing would stop the clear.
    exec(kit, "CREATE TRIGGER keep BEFORE DELETE ON PowerHistory BEGIN SELECT RAISE(ABORT, 'kept'); END;"
              "INSERT INTO BatteryStatus VALUES (80, 3000, 4000, 10, 1, 2024, 1, 1, 0, 0, 0);"
              "INSERT INTO PowerHistory VALUES (60, 1, 2024, 1, 1, 0, 0, 0);");
    kit.defaults.set(HistoryManager::startHistoryDate, 5.0);
    int posted = 0;
    kit.center.addObserver(&kit, "historyLoggingDataDidUpdate", [&](const Notification&) { ++posted; });
    kit.queues.databaseAsync([&] { h.clearHistory(); });
    kit.drain();
    kit.drain();
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(kit.count("BatteryStatus"), 1) << "rolled back";
    EXPECT_EQ(kit.defaults.doubleForKey(HistoryManager::startHistoryDate), 5.0);
    kit.center.removeObserver(&kit);
}

TEST(Clearing, BatteryUsageDeletesTheEnergyHistory) {
    HistoryTestKit kit;
    HistoryManager& h = kit.startHistory();
    exec(kit, "INSERT INTO EnergyHistory VALUES ('Editor', 1, 1, NULL, 1, 2024, 1, 1, 0, 0);"
              "INSERT INTO PowerHistory VALUES (60, 1, 2024, 1, 1, 0, 0, 0);");
    int posted = 0;
    kit.center.addObserver(&kit, "batteryUsageLoggingDataDidUpdate", [&](const Notification&) { ++posted; });
    kit.queues.databaseAsync([&] { h.clearBatteryUsage(); });
    kit.drain();
    kit.drain();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(kit.count("EnergyHistory"), 0);
    // The reverse of clearHistory, which deletes this row and keeps the energy one.
    EXPECT_EQ(kit.count("PowerHistory"), 1);
    kit.center.removeObserver(&kit);
}

} // namespace
