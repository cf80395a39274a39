/*
 * Checks how one measured power interval reaches the database: cut at the clock hours of the local
 * zone, with its average guarded, and written whole or not at all. The kit supplies a settable
 * clock, queues and a database file, and the history manager it creates does the writing. Calls to
 * the manager run on the database queue through databaseSync, so the rows can be queried once it
 * returns.
 */
#include "HistoryTestKit.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

namespace {

QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), QTimeZone::utc());
}

// Seconds are whole and cut off, not rounded: 15:40:15.600 to 16:00:10.300 is 1194.7 seconds and
// gives 1194.
PowerStopwatchValue interval(const QDateTime& start, const QDateTime& end, StateOptions state = {},
                             qint64 averageSecPercent = 0) {
    return {start, start.msecsTo(end) / 1000, state, averageSecPercent};
}

// One expected row of PowerHistory. `start` is an instant in UTC, `hour` and `minute` are the wall
// clock at that instant in the zone of the case: 15:40:15 UTC becomes 10 and 40 in a New York
// winter.
struct Piece {
    qint64 seconds;
    QDateTime start;
    int hour;
    int minute;
};

struct IntervalCase {
    const char* name;
    const char* zone;
    QDateTime start;
    QDateTime end;
    // In time order; empty when no row is expected, as for an interval of zero length.
    std::vector<Piece> pieces;
};

class PowerIntervalSplit : public ::testing::TestWithParam<IntervalCase> {};

// Writes one interval and compares the rows piece by piece. For 15:40:15 to 17:05 UTC in New York
// the cuts fall at 11:00 and 12:00 local time, giving 1185 + 3600 + 300 = 5085 seconds. In
// Kolkata, half an hour off the UTC hours, 5:10 to 5:40 UTC is cut at 5:30, where cutting at UTC
// hours would find nothing to split.
TEST_P(PowerIntervalSplit, CutsAtClockHours) {
    const IntervalCase& c = GetParam();
    HistoryTestKit kit;
    kit.clock.setTimeZone(QTimeZone(c.zone));
    HistoryManager& history = kit.startHistory();
    const StateOptions state{StateOptions::externalChargeCapable, StateOptions::charging};
    kit.queues.databaseSync([&] { history.writePowerInterval(interval(c.start, c.end, state), c.end); });

    const Rows rows = kit.query("SELECT secondCount, dateTime, hour, minute, stateOptions, year, month, day "
                                "FROM PowerHistory ORDER BY rowid");
    ASSERT_EQ(rows.size(), c.pieces.size());
    qint64 total = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Piece& p = c.pieces[i];
        EXPECT_EQ(rows[i][0].toLongLong(), p.seconds);
        // The start keeps its milliseconds although the length is in whole seconds. In the
        // repeated hour of the autumn change this column alone tells the two rows for 1:00 apart.
        EXPECT_DOUBLE_EQ(rows[i][1].toDouble(), p.start.toMSecsSinceEpoch() / 1000.0);
        EXPECT_EQ(rows[i][2].toInt(), p.hour);
        EXPECT_EQ(rows[i][3].toInt(), p.minute);
        // externalChargeCapable is 2 and charging is 4; every piece carries the flags of the whole
        // interval.
        EXPECT_EQ(rows[i][4].toLongLong(), 6);
        // The date is local as well: 4:45 UTC on 16 January is still the 15th in New York.
        const QDate localDay = p.start.toTimeZone(QTimeZone(c.zone)).date();
        EXPECT_EQ(QDate(rows[i][5].toInt(), rows[i][6].toInt(), rows[i][7].toInt()), localDay);
        EXPECT_GE(p.seconds, 0);
        total += rows[i][0].toLongLong();
    }
    // Truncating each piece must not lose a second against the truncated whole: 1184.4 and 10.3
    // seconds are stored as 1184 and 10, which matches the 1194 of the interval.
    EXPECT_EQ(total, c.start.msecsTo(c.end) / 1000);
}

// New York is UTC-5 in winter and UTC-4 in summer; in 2024 it springs forward on 10 March at 2:00
// and falls back on 3 November at 2:00.
INSTANTIATE_TEST_SUITE_P(
    History, PowerIntervalSplit,
    ::testing::Values(
        IntervalCase{"AcrossTwoHourBoundaries",
                     "America/New_York",
                     utc(2024, 1, 15, 15, 40, 15),
                     utc(2024, 1, 15, 17, 5),
                     {{1185, utc(2024, 1, 15, 15, 40, 15), 10, 40},
                      {3600, utc(2024, 1, 15, 16, 0), 11, 0},
                      {300, utc(2024, 1, 15, 17, 0), 12, 0}}},
        IntervalCase{"WithinOneHour",
                     "America/New_York",
                     utc(2024, 1, 15, 15, 5),
                     utc(2024, 1, 15, 15, 50),
                     {{2700, utc(2024, 1, 15, 15, 5), 10, 5}}},
        IntervalCase{"ZeroLength", "America/New_York", utc(2024, 1, 15, 15, 5), utc(2024, 1, 15, 15, 5), {}},
        IntervalCase{"EndsOnTheHour",
                     "America/New_York",
                     utc(2024, 1, 15, 15, 30),
                     utc(2024, 1, 15, 16, 0),
                     {{1800, utc(2024, 1, 15, 15, 30), 10, 30}}},
        IntervalCase{"FallBackAcrossTheRepeatedHour",
                     "America/New_York",
                     utc(2024, 11, 3, 4, 50), // 0:50 EDT
                     utc(2024, 11, 3, 7, 10), // 2:10 EST
                     {{600, utc(2024, 11, 3, 4, 50), 0, 50},
                      {3600, utc(2024, 11, 3, 5, 0), 1, 0},
                      {3600, utc(2024, 11, 3, 6, 0), 1, 0},
                      {600, utc(2024, 11, 3, 7, 0), 2, 0}}},
        IntervalCase{"FallBackStartingInTheSecondOneOClock",
                     "America/New_York",
                     utc(2024, 11, 3, 6, 20), // 1:20 EST
                     utc(2024, 11, 3, 7, 10),
                     {{2400, utc(2024, 11, 3, 6, 20), 1, 20}, {600, utc(2024, 11, 3, 7, 0), 2, 0}}},
        IntervalCase{"SpringForward",
                     "America/New_York",
                     utc(2024, 3, 10, 6, 30), // 1:30 EST
                     utc(2024, 3, 10, 7, 30), // 3:30 EDT
                     {{1800, utc(2024, 3, 10, 6, 30), 1, 30}, {1800, utc(2024, 3, 10, 7, 0), 3, 0}}},
        IntervalCase{"AcrossMidnight",
                     "America/New_York",
                     utc(2024, 1, 16, 4, 45),
                     utc(2024, 1, 16, 5, 15),
                     {{900, utc(2024, 1, 16, 4, 45), 23, 45}, {900, utc(2024, 1, 16, 5, 0), 0, 0}}},
        IntervalCase{
            "FractionsOfSecondsStillAddUp",
            "America/New_York",
            utc(2024, 1, 15, 15, 40, 15, 600),
            utc(2024, 1, 15, 16, 0, 10, 300),
            {{1184, utc(2024, 1, 15, 15, 40, 15, 600), 10, 40}, {10, utc(2024, 1, 15, 16, 0), 11, 0}}},
        IntervalCase{"HalfHourOffsetZone",
                     "Asia/Kolkata",
                     utc(2024, 1, 15, 5, 10), // 10:40 IST
                     utc(2024, 1, 15, 5, 40),
                     {{1200, utc(2024, 1, 15, 5, 10), 10, 40}, {600, utc(2024, 1, 15, 5, 30), 11, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PowerInterval, AverageTimePerChargeIsGuardedAgainstOutliers) {
    struct Step {
        StateOptions state;
        qint64 average;
        bool written;
        // What the manager remembers after the step; a refused figure must leave it as it was.
        qint64 lastUpdateAfter;
    };
    // A figure is refused from ten times the last kept one, so after 30 the limit is 300 and 299
    // still passes. The three 100s are far below the next limit of 2990, so it is their flags that
    // keep them out. Zero is not kept either, and 1 after 299 shows that a steep drop is accepted.
    const std::vector<Step> steps = {
        {{}, 30, true, 30},   // the first figure of a run is always kept
        {{}, 300, false, 30}, // not less than ten times the last
        {{}, 299, true, 299},
        {StateOptions::charging | StateOptions::externalChargeCapable, 100, false, 299},
        {StateOptions::externalChargeCapable, 100, false, 299},
        {StateOptions::sleep, 100, false, 299},
        {{}, 0, false, 299},
        {{}, 1, true, 1},
    };
    HistoryTestKit kit;
    HistoryManager& history = kit.startHistory();
    QDateTime start = utc(2024, 1, 15, 15, 0);
    qint64 rows = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        const QDateTime end = start.addSecs(600);
        qint64 lastUpdate = -1;
        kit.queues.databaseSync([&] {
            history.writePowerInterval(interval(start, end, s.state, s.average), end);
            lastUpdate = history.averageSecPercentLastUpdate();
        });
        rows += s.written ? 1 : 0;
        EXPECT_EQ(kit.count("AverageTimePerCharge"), rows);
        EXPECT_EQ(lastUpdate, s.lastUpdateAfter);
        if (s.written) {
            const Rows last = kit.query("SELECT averageTime, recordTimestamp FROM AverageTimePerCharge "
                                        "ORDER BY rowid DESC LIMIT 1");
            EXPECT_EQ(last[0][0].toLongLong(), s.average);
            // Stamped with the start of the interval, not its end.
            EXPECT_DOUBLE_EQ(last[0][1].toDouble(), start.toMSecsSinceEpoch() / 1000.0);
        }
        start = end;
    }
}

// The trigger lets the pieces for 10 and 11 o'clock in and refuses the one for 12. RAISE(ABORT)
// undoes just the failing statement, so the earlier rows vanish only if the manager rolls back its
// own transaction.
TEST(PowerInterval, FailedInsertRollsTheWholeIntervalBack) {
    HistoryTestKit kit;
    HistoryManager& history = kit.startHistory();
    {
        SQLite::Database db(kit.databasePath().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("CREATE TRIGGER refuseNoon BEFORE INSERT ON PowerHistory WHEN NEW.hour = 12 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    const QDateTime start = utc(2024, 1, 15, 15, 40, 15);
    const QDateTime end = utc(2024, 1, 15, 17, 5);
    qint64 lastUpdate = -1;
    kit.queues.databaseSync([&] {
        history.writePowerInterval(interval(start, end, {}, 250), end);
        lastUpdate = history.averageSecPercentLastUpdate();
    });
    EXPECT_EQ(kit.count("PowerHistory"), 0);
    EXPECT_EQ(kit.count("AverageTimePerCharge"), 0);
    // Still the initial 0: a figure whose row was rolled back is not remembered, so the same 250
    // counts as a first figure in the retry below.
    EXPECT_EQ(lastUpdate, 0);

    {
        SQLite::Database db(kit.databasePath().toStdString(), SQLite::OPEN_READWRITE);
        db.exec("DROP TRIGGER refuseNoon");
    }
    kit.queues.databaseSync([&] { history.writePowerInterval(interval(start, end, {}, 250), end); });
    EXPECT_EQ(kit.count("PowerHistory"), 3);
    EXPECT_EQ(kit.count("AverageTimePerCharge"), 1);
}

// makeHistory builds the manager without starting it, so it has no connection. Writing must then
// do nothing, not even create the database file.
TEST(PowerInterval, NothingIsWrittenWithoutConnection) {
    HistoryTestKit kit;
    HistoryManager& history = kit.makeHistory();
    const QDateTime start = utc(2024, 1, 15, 15, 0);
    kit.queues.databaseSync(
        [&] { history.writePowerInterval(interval(start, start.addSecs(60)), start.addSecs(60)); });
    EXPECT_FALSE(QFileInfo::exists(kit.databasePath()));
}

} // namespace
