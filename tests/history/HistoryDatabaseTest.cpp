/*
 * Puts a data folder into a chosen state on disk, starts the history store over it and checks the
 * outcome: connection, version file, tables, rows, start date and reported errors. The
 * parameterised test runs one body over a table of seeds, each a function that fills the folder
 * before the store starts. The other tests cover a fresh schema, a restart after a failed start, a
 * FIFO as version file and a store without a folder. The connection state is read on the database
 * queue, tables and rows over a separate connection.
 */
#include "HistoryTestKit.h"

#include <QDir>
#include <QFile>
#include <SQLiteCpp/SQLiteCpp.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

const QStringList allTables = {"ExcludedApps", "AverageTimePerCharge", "BatteryStatus",
                               "PowerHistory", "EnergyHistory",        "QuitApps"};
// Far from the kit's clock, which starts at 1705330800, so the test can tell a start date the
// store wrote from one it left alone.
constexpr double presetStartHistoryDate = 1000.0;
// 6400 bytes that do not begin with SQLite's file header, so SQLite refuses the file as a database
// instead of taking it for an empty one.
const QByteArray garbage = QByteArray("not a database, just some bytes\n").repeated(200);

// Has neither ExcludedApps nor AverageTimePerCharge, so the store must add both. A rowsKept of 2
// counts the two rows at the end; 1700000000 is 22:13:20 UTC, hence hour 17 and minute 13 in New
// York.
const char* versionOneSchema = R"(
CREATE TABLE "BatteryStatus" ("batteryLevelPercent" REAL NOT NULL, "capacity" INTEGER NOT NULL,
  "maxCapacity" INTEGER NOT NULL, "chargeCycles" INTEGER NOT NULL, "dateTime" REAL NOT NULL,
  "year" INTEGER NOT NULL, "month" INTEGER NOT NULL, "day" INTEGER NOT NULL, "hour" INTEGER NOT NULL,
  "minute" INTEGER NOT NULL, "stateOptions" INTEGER NOT NULL);
CREATE TABLE "PowerHistory" ("secondCount" INTEGER NOT NULL, "dateTime" REAL NOT NULL, "year" INTEGER NOT NULL,
  "month" INTEGER NOT NULL, "day" INTEGER NOT NULL, "hour" INTEGER NOT NULL, "minute" INTEGER NOT NULL,
  "stateOptions" INTEGER NOT NULL);
CREATE TABLE "EnergyHistory" ("processName" TEXT NOT NULL, "cpuPercent" REAL NOT NULL, "power" REAL NOT NULL,
  "path" TEXT, "dateTime" REAL NOT NULL, "year" INTEGER NOT NULL, "month" INTEGER NOT NULL, "day" INTEGER NOT NULL,
  "hour" INTEGER NOT NULL, "minute" INTEGER NOT NULL);
CREATE TABLE "QuitApps" ("appName" TEXT NOT NULL, "appUrl" TEXT NOT NULL, "bundleIdentifier" TEXT NOT NULL,
  "quitMinutes" INTEGER NOT NULL, "powerStateForAction" INTEGER NOT NULL, "isRelaunch" INTEGER NOT NULL,
  "appAction" INTEGER NOT NULL);
INSERT INTO "BatteryStatus" VALUES (80.0, 3760, 4700, 120, 1700000000.0, 2023, 11, 14, 17, 13, 0);
INSERT INTO "BatteryStatus" VALUES (79.0, 3713, 4700, 120, 1700000180.0, 2023, 11, 14, 17, 16, 0);
)";
const char* excludedAppsTable =
    R"(CREATE TABLE "ExcludedApps" ("appName" TEXT NOT NULL, "appUrl" TEXT NOT NULL, "bundleIdentifier" TEXT NOT NULL);)";
const char* averageTimeTable =
    R"(CREATE TABLE "AverageTimePerCharge" ("averageTime" INTEGER NOT NULL, "recordTimestamp" REAL NOT NULL);)";

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Gives nullopt when the path cannot be opened as a file, so a missing version file compares
// unequal to an empty one.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Writes a database with the given statements and, unless null, a version file.
std::function<void(const QString&)> seeded(std::vector<const char*> statements, const char* version) {
    return [=](const QString& folder) {
        QDir().mkpath(folder);
        SQLite::Database db(QDir(folder).filePath("db").toStdString(),
                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (const char* sql : statements)
            db.exec(sql);
        if (version)
            writeFile(QDir(folder).filePath("version"), version);
    };
}

// A lock held by another connection while the store opens: a passing failure, never a reason to
// replace the file.
std::shared_ptr<SQLite::Database> heldLock;

// versionAfter is compared byte for byte, with nullopt for no readable file. startHistoryDateSet
// tells that the store replaced the preset date with the clock's time, and rowsKept counts
// BatteryStatus rows.
struct SeedCase {
    const char* name;
    std::function<void(const QString&)> seed;
    bool connected;
    std::optional<QByteArray> versionAfter;
    qint64 rowsKept;
    bool startHistoryDateSet;
    bool reported;
    bool movedAside = false;
};

class SeededFolder : public ::testing::TestWithParam<SeedCase> {};

TEST_P(SeededFolder, OpensMigratesOrSetsAside) {
    const SeedCase& c = GetParam();
    HistoryTestKit kit;
    kit.defaults.set(HistoryManager::startHistoryDate, presetStartHistoryDate);
    c.seed(kit.folder());

    HistoryManager& history = kit.startHistory();
    // The lock has to last until startHistory has returned. Destroying the connection then rolls
    // back its open transaction, which would otherwise keep the row count below from reading the
    // file. In the other cases the pointer is null.
    heldLock.reset();
    bool connected = false;
    kit.queues.databaseSync([&] { connected = history.hasConnection(); });

    EXPECT_EQ(connected, c.connected);
    EXPECT_EQ(readFile(QDir(kit.folder()).filePath("version")), c.versionAfter);
    EXPECT_EQ(kit.defaults.doubleForKey(HistoryManager::startHistoryDate),
              c.startHistoryDateSet ? kit.clock.nowSeconds() : presetStartHistoryDate);
    EXPECT_EQ(kit.errorCodes(), c.reported ? QStringList{"1"} : QStringList{});

    const QStringList aside = QDir(kit.folder()).entryList({"db.unreadable-*"}, QDir::Files);
    EXPECT_EQ(aside.size(), c.movedAside ? 1 : 0) << aside.join(", ").toStdString();
    if (c.movedAside && !aside.isEmpty()) {
        EXPECT_EQ(readFile(QDir(kit.folder()).filePath(aside.first())), garbage);
    }

    if (c.connected) {
        QStringList tables;
        for (const auto& row : kit.query("SELECT name FROM sqlite_master WHERE type = 'table'"))
            tables << row.at(0).toString();
        // Sorted on both sides because a migrated database keeps its old tables first: VersionTwo
        // begins with BatteryStatus, allTables with ExcludedApps.
        tables.sort();
        QStringList expected = allTables;
        expected.sort();
        EXPECT_EQ(tables, expected);
        EXPECT_EQ(kit.count("BatteryStatus"), c.rowsKept);
        // WAL mode is stored in the database file, so a separate connection sees it too.
        EXPECT_EQ(kit.query("PRAGMA journal_mode").at(0).at(0).toString(), "wal");
    } else if (QFileInfo(kit.databasePath()).isFile()) {
        EXPECT_EQ(kit.count("BatteryStatus"), c.rowsKept);
    }
}

const std::vector<const char*> versionOne = {versionOneSchema};
const std::vector<const char*> versionTwo = {versionOneSchema, excludedAppsTable};
const std::vector<const char*> versionThree = {excludedAppsTable, averageTimeTable, versionOneSchema};

// An older or absent version ends as 3 with both rows kept, while "3\n" and 7 stay as written and
// still connect. The start date is set where the store begins with an empty folder, an empty
// database file or a garbage one. The two cases that do not connect report error 1 and leave the
// preset date; the garbage case reports it too but connects to a new database.
INSTANTIATE_TEST_SUITE_P(
    History, SeededFolder,
    ::testing::Values(
        SeedCase{"EmptyFolder", [](const QString&) {}, true, QByteArray("3"), 0, true, false},
        SeedCase{"VersionOneWithRows", seeded(versionOne, "1"), true, QByteArray("3"), 2, false, false},
        SeedCase{"VersionTwo", seeded(versionTwo, "2"), true, QByteArray("3"), 2, false, false},
        SeedCase{"VersionOneWhileAverageTableExists", seeded({versionOneSchema, averageTimeTable}, "1"), true,
                 QByteArray("3"), 2, false, false},
        SeedCase{"ThreeWithLineEnd", seeded(versionThree, "3\n"), true, QByteArray("3\n"), 2, false, false},
        SeedCase{"Seven", seeded(versionThree, "7"), true, QByteArray("7"), 2, false, false},
        SeedCase{"TablesWithoutVersionFile", seeded(versionThree, nullptr), true, QByteArray("3"), 2, false,
                 false},
        SeedCase{"ThreeWithEmptyDatabase",
                 [](const QString& folder) {
                     QDir().mkpath(folder);
                     // SQLite takes a zero-byte file for a valid empty database, so it opens
                     // without tables although the version file says 3. The tables must be made
                     // all the same.
                     writeFile(QDir(folder).filePath("db"), {});
                     writeFile(QDir(folder).filePath("version"), "3");
                 },
                 true, QByteArray("3"), 0, true, false},
        SeedCase{"GarbageDatabaseIsKeptAside",
                 [](const QString& folder) {
                     QDir().mkpath(folder);
                     writeFile(QDir(folder).filePath("db"), garbage);
                     writeFile(QDir(folder).filePath("version"), "3");
                 },
                 true, QByteArray("3"), 0, true, true, true},
        SeedCase{"DatabaseCannotBeOpened",
                 [](const QString& folder) { QDir().mkpath(QDir(folder).filePath("db")); }, false,
                 std::nullopt, 0, false, true},
        SeedCase{"DatabaseLockedByAnotherConnection",
                 [](const QString& folder) {
                     seeded(versionOne, "1")(folder);
                     // The seeding connection has closed by now, so this one can get its lock.
                     // Held outside the lambda, it outlives the seed and is still there while the
                     // store starts.
                     heldLock = std::make_shared<SQLite::Database>(QDir(folder).filePath("db").toStdString(),
                                                                   SQLite::OPEN_READWRITE);
                     heldLock->exec("BEGIN EXCLUSIVE");
                 },
                 false, QByteArray("1"), 2, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Ordering sqlite_master by rowid gives the order of creation, so unlike the sorted check above
// this one also fixes the order of the tables.
TEST(HistoryDatabase, NewStoreHasTheTablesInOrderWithTheirColumnsAndIndexes) {
    HistoryTestKit kit;
    kit.startHistory();

    QStringList tables;
    for (const auto& row : kit.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))
        tables << row.at(0).toString();
    EXPECT_EQ(tables, allTables);

    QStringList columns;
    for (const auto& row :
         kit.query("SELECT name, type, \"notnull\" FROM pragma_table_info('EnergyHistory')"))
        columns << row.at(0).toString() + " " + row.at(1).toString() + (row.at(2).toInt() ? " NOT NULL" : "");
    EXPECT_EQ(columns, (QStringList{"processName TEXT NOT NULL", "cpuPercent REAL NOT NULL",
                                    "power REAL NOT NULL", "path TEXT", "dateTime REAL NOT NULL",
                                    "year INTEGER NOT NULL", "month INTEGER NOT NULL", "day INTEGER NOT NULL",
                                    "hour INTEGER NOT NULL", "minute INTEGER NOT NULL"}));
    QStringList powerColumns;
    for (const auto& row : kit.query("SELECT name FROM pragma_table_info('PowerHistory')"))
        powerColumns << row.at(0).toString();
    EXPECT_EQ(powerColumns, (QStringList{"secondCount", "dateTime", "year", "month", "day", "hour", "minute",
                                         "stateOptions"}));

    QStringList indexed;
    // Gives one table.column entry per indexed column, so a two-column index would add two. Index
    // names are not compared, apart from the one filtered out.
    for (const auto& row : kit.query("SELECT tbl_name || '.' || il.name FROM sqlite_master m, "
                                     "pragma_index_info(m.name) il WHERE m.type = 'index' "
                                     "AND m.name != 'BatteryStatus_month_dateTime' ORDER BY 1"))
        indexed << row.at(0).toString();
    EXPECT_EQ(indexed, (QStringList{"AverageTimePerCharge.recordTimestamp", "BatteryStatus.dateTime",
                                    "EnergyHistory.dateTime", "PowerHistory.dateTime"}));
}

TEST(HistoryDatabase, FailureBetweenSchemaAndVersionRecoversOnRestart) {
    HistoryTestKit kit;
    // The version file's place is taken by a folder, so that it can be neither read nor written.
    const QString version = QDir(kit.folder()).filePath("version");
    // mkpath makes the data folder on the way, and the inner folder keeps version from being
    // removed as an empty one.
    QDir().mkpath(version + "/blocker");
    HistoryManager& first = kit.startHistory();
    bool connected = true;
    kit.queues.databaseSync([&] { connected = first.hasConnection(); });
    EXPECT_FALSE(connected);
    EXPECT_EQ(kit.errorCodes(), QStringList{"1"});
    EXPECT_FALSE(QFileInfo(version).isFile());
    // History is off for the run: the user hears of it once.
    QStringList told;
    // The handler is set after the failed start, and the message must arrive during this very
    // call, since told is checked next.
    first.setProblemHandler([&](const QString& message) { told.append(message); });
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("History is off")) << told[0].toStdString();
    const double started = kit.defaults.doubleForKey(HistoryManager::startHistoryDate);
    EXPECT_EQ(started, kit.clock.nowSeconds());
    {
        // exec would throw if the table were missing, so this shows that the failed start had
        // created the schema. The row must survive the restart.
        SQLite::Database db(kit.databasePath().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO PowerHistory VALUES (60, 1705330800.0, 2024, 1, 15, 10, 0, 0)");
    }

    QDir(version).removeRecursively();
    kit.usage.clearRecordedEvents();
    // An hour's step makes a rewritten start date differ from the one saved in started.
    kit.clock.advance(3600);
    // Destroys the first store, so first must not be used from here on.
    HistoryManager& second = kit.startHistory();
    kit.queues.databaseSync([&] { connected = second.hasConnection(); });
    EXPECT_TRUE(connected);
    EXPECT_EQ(kit.errorCodes(), QStringList{});
    EXPECT_EQ(readFile(QDir(kit.folder()).filePath("version")), QByteArray("3"));
    EXPECT_EQ(kit.count("PowerHistory"), 1);
    EXPECT_EQ(kit.defaults.doubleForKey(HistoryManager::startHistoryDate), started);
}

TEST(HistoryDatabase, FifoAsVersionFileDoesNotHoldTheQueue) {
    HistoryTestKit kit;
    QDir().mkpath(kit.folder());
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // blocking open would hang the test. Mode 0600 lets the owner read and write, so permissions
    // do not explain the failed start.
    ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(kit.folder()).filePath("version")).constData(), 0600), 0);
    HistoryManager& history = kit.startHistory();
    bool connected = true;
    kit.queues.databaseSync([&] { connected = history.hasConnection(); });
    EXPECT_FALSE(connected);
    EXPECT_EQ(kit.errorCodes(), QStringList{"1"});
}

TEST(HistoryDatabase, WithoutDataFolderThereIsNoStoreAndNothingIsObserved) {
    HistoryTestKit kit;
    kit.setHistoryLogging(true);
    // Built by hand because makeHistory passes the kit's own folder. Declared after kit, it is
    // destroyed before the collaborators it was given.
    auto history = std::make_unique<HistoryManager>(kit.queues, kit.clock, kit.defaults, kit.center,
                                                    kit.usage, kit.prefs, &kit.battery, QString());
    history->start();
    EXPECT_FALSE(history->isEnableHistoryLogging());
    kit.reading(70);
    kit.drain();
    bool connected = true;
    kit.queues.databaseSync([&] { connected = history->hasConnection(); });
    EXPECT_FALSE(connected);
    EXPECT_FALSE(QFileInfo::exists(kit.folder()));
}

} // namespace
