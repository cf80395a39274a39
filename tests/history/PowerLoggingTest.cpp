/*
 * Drives history logging from battery readings to rows: a simulated power source is read, the
 * manager reacts, and the tests look at the tables. A reading with a known percentage adds a row
 * to BatteryStatus, while a change of the state flags ends the running stopwatch interval and adds
 * it to PowerHistory. Time passes when a test advances the clock, so the lengths are exact. Writes
 * are queued, which is why rows are counted after a drain or a synchronous flush.
 */
#include "HistoryTestKit.h"

#include <QCoreApplication>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

namespace {

class PowerLogging : public ::testing::Test {
protected:
    // Logging on, started on battery at `percent`.
    HistoryManager& startOnBattery(double percent = 80) {
        // The reading comes before the start, so that the stopwatch begins at once with known
        // flags; a start without a reading leaves it stopped.
        kit.reading(percent);
        kit.setHistoryLogging(true);
        return kit.startHistory();
    }
    Rows powerRows() {
        kit.drain();
        return kit.query("SELECT secondCount, stateOptions, hour, minute FROM PowerHistory ORDER BY rowid");
    }

    HistoryTestKit kit;
};

TEST_F(PowerLogging, UnchangedFlagsWriteOneStatusRowAndNoPowerRow) {
    startOnBattery(80);
    kit.clock.advance(180);
    kit.reading(79);
    kit.drain();

    const Rows status =
        kit.query("SELECT batteryLevelPercent, capacity, maxCapacity, chargeCycles, dateTime, "
                  "year, month, day, hour, minute, stateOptions FROM BatteryStatus");
    ASSERT_EQ(status.size(), 1u);
    // 15:03 UTC is 10:03 in New York.
    const std::vector<QVariant> expected = {79.0, 3713, 4700, 212, kit.clock.nowSeconds(), 2024, 1,
                                            15,   10,   3,    0};
    // Compared as doubles because the columns mix integers and reals.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(status[0][i].toDouble(), expected[i].toDouble()) << "column " << i;
    EXPECT_EQ(kit.count("PowerHistory"), 0);
}

// A store that takes no rows (here a schema another program changed) loses the history: the
// user is told once, not at every reading.
TEST_F(PowerLogging, StatusRowsThatCannotBeWrittenAreToldOnce) {
    HistoryManager& history = startOnBattery(80);
    QStringList told;
    history.setProblemHandler([&](const QString& message) { told.append(message); });
    kit.drain();
    {
        SQLite::Database db(kit.databasePath().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("DROP TABLE BatteryStatus");
    }
    for (double percent : {79.0, 78.0, 77.0}) {
        kit.clock.advance(180);
        kit.reading(percent);
        kit.drain();
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("History could not be saved")) << told[0].toStdString();
}

// The reading at 70 percent after an hour leaves the flags at 0, so the interval runs on until the
// plug goes in after 4200 seconds. It is then cut at 11:00 into 3600 and 600.
TEST_F(PowerLogging, PluggingInWritesTheBatteryIntervalAndItsAverage) {
    startOnBattery(80);
    kit.clock.advance(3600);
    kit.reading(70);
    kit.clock.advance(600);
    kit.reading(70, true, true);

    EXPECT_EQ(powerRows(), (Rows{{3600, 0, 10, 0}, {600, 0, 11, 0}}));
    // 4200 seconds for 10 points.
    EXPECT_EQ(kit.query("SELECT averageTime FROM AverageTimePerCharge"), (Rows{{420}}));
    EXPECT_EQ(kit.query("SELECT stateOptions FROM BatteryStatus ORDER BY rowid"), (Rows{{0}, {6}}));
    EXPECT_EQ(kit.history->powerStopwatch().stateOptions().rawValue(), 6);
    EXPECT_TRUE(kit.history->isCurrentExternalChargeCapable());

    kit.clock.advance(1200);
    kit.reading(90, true, false);
    EXPECT_EQ(powerRows().back(), (std::vector<QVariant>{1200, 6, 11, 10}));
    // The 1200 seconds of charging add an interval but no average.
    EXPECT_EQ(kit.count("AverageTimePerCharge"), 1);
}

TEST_F(PowerLogging, FirstReadingStartsTheStopwatchEvenWhenItMatchesTheInitialFlags) {
    // No reading yet: logging starts without a power state.
    kit.setHistoryLogging(true);
    HistoryManager& history = kit.startHistory();
    EXPECT_FALSE(history.powerStopwatch().isRunning());

    // Charging and full on battery power: the flags the store starts with.
    SimPowerSourceService::Reading seeds = SimPowerSourceService::laptopReading(100);
    seeds.description["Is Charging"] = true;
    seeds.description["Is Charged"] = true;
    kit.power.setReading(seeds);
    kit.battery.readPowerSources();
    QCoreApplication::processEvents();
    // Flags 5 equal the initial ones, so a mere comparison would see no change and leave the
    // stopwatch stopped; the first reading has to start it regardless.
    EXPECT_TRUE(history.powerStopwatch().isRunning());

    kit.clock.advance(600);
    kit.reading(99);
    EXPECT_EQ(powerRows(), (Rows{{600, 5, 10, 0}}));
}

TEST_F(PowerLogging, TurningLoggingOffWritesTheRunningIntervalAndStopsTheStatusRows) {
    HistoryManager& history = startOnBattery(80);
    kit.clock.advance(900);
    kit.setHistoryLogging(false);
    EXPECT_FALSE(history.isEnableHistoryLogging());
    EXPECT_FALSE(history.powerStopwatch().isRunning());
    // A stopwatch started without a percentage keeps its previous one, so clearing has to drop it
    // as well.
    EXPECT_FALSE(history.powerStopwatch().startPercent().has_value());
    kit.clock.advance(60);
    kit.reading(79);
    EXPECT_EQ(powerRows(), (Rows{{900, 0, 10, 0}}));
    EXPECT_EQ(kit.count("BatteryStatus"), 0);

    kit.setHistoryLogging(true);
    kit.clock.advance(60);
    kit.reading(78);
    kit.drain();
    EXPECT_EQ(kit.count("BatteryStatus"), 1);
}

TEST_F(PowerLogging, IntervalIsWrittenWhenThePercentageBecameUnknown) {
    HistoryManager& history = startOnBattery(80);
    kit.clock.advance(1200);
    // One failed read makes the percentage unknown. Length and flags are still known, so the
    // interval is stored, just without an average.
    kit.power.failReads(1);
    kit.battery.readPowerSources();
    QCoreApplication::processEvents();
    history.flushStopwatchSync();
    EXPECT_EQ(powerRows(), (Rows{{1200, 0, 10, 0}}));
    EXPECT_EQ(kit.count("AverageTimePerCharge"), 0);
    EXPECT_EQ(kit.count("BatteryStatus"), 0);
}

TEST_F(PowerLogging, NoPercentageMeansNoStatusRow) {
    startOnBattery(80);
    SimPowerSourceService::Reading broken = SimPowerSourceService::laptopReading(50);
    // A maximum of zero leaves nothing to divide by, so there is no percentage.
    broken.description["Max Capacity"] = qint64(0);
    kit.power.setReading(broken);
    kit.battery.readPowerSources();
    QCoreApplication::processEvents();
    kit.drain();
    EXPECT_EQ(kit.count("BatteryStatus"), 0);
}

TEST_F(PowerLogging, SleepStretchIsWrittenOnWake) {
    HistoryManager& history = startOnBattery(80);
    kit.clock.advance(300);
    // What the shell does when the system is about to sleep.
    history.flushStopwatchSync();
    history.powerStopwatch().start(StateOptions::sleep);
    // Counted without a drain, because flushStopwatchSync returns after the write.
    EXPECT_EQ(kit.count("PowerHistory"), 1);

    kit.clock.advance(3600);
    // And on wake: a new reading, then the power state again.
    kit.reading(75);
    history.updatePowerState();
    // Sleep runs from 10:05 to 11:05 and is cut at 11:00 like a waking interval. It lost 5 points
    // in 3600 seconds, yet flag 8 keeps the resulting 720 out of the averages.
    EXPECT_EQ(powerRows(), (Rows{{300, 0, 10, 0}, {3300, 8, 10, 5}, {300, 8, 11, 0}}));
    EXPECT_EQ(kit.count("AverageTimePerCharge"), 0);
    EXPECT_EQ(history.powerStopwatch().stateOptions().rawValue(), 0);
}

TEST_F(PowerLogging, WithoutBatteryReaderNothingIsLogged) {
    kit.setHistoryLogging(true);
    // Built with false, the manager has no battery reader, so even the explicit update and flush
    // below find no state to log.
    HistoryManager& history = kit.makeHistory(false);
    history.start();
    kit.clock.advance(600);
    kit.reading(70);
    history.updatePowerState();
    history.flushStopwatchSync();
    EXPECT_EQ(kit.count("BatteryStatus"), 0);
    EXPECT_EQ(kit.count("PowerHistory"), 0);
}

} // namespace
