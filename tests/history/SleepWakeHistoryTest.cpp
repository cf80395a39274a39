// The sleep and wake hooks over the real history store: the running interval is on disk when the
// sleep hook returns, the sleep itself becomes an interval flagged 8, and nothing is written while
// history logging is off.

#include "HistoryTestKit.h"
#include "app/SleepWakeHooks.h"
#include "history/HistoryPowerIntervalRecorder.h"

#include <gtest/gtest.h>

namespace {

class SleepWakeHistory : public ::testing::Test {
protected:
    void start(bool logging) {
        kit.reading(80);
        kit.setHistoryLogging(logging);
        kit.startHistory();
        recorder = std::make_unique<HistoryPowerIntervalRecorder>(*kit.history);
        hooks = std::make_unique<SleepWakeHooks>([this] { return &kit.battery; }, recorder.get());
    }
    Rows powerRows() {
        return kit.query("SELECT secondCount, stateOptions FROM PowerHistory ORDER BY rowid");
    }

    HistoryTestKit kit;
    std::unique_ptr<HistoryPowerIntervalRecorder> recorder;
    std::unique_ptr<SleepWakeHooks> hooks;
};

TEST_F(SleepWakeHistory, SleepWritesTheIntervalBeforeReturningAndWakeEndsTheSleepInterval) {
    start(true);
    kit.clock.advance(600);
    hooks->receiveSleepNote();
    // No drain: the write was waited for.
    EXPECT_EQ(powerRows(), (Rows{{600, 0}}));
    EXPECT_EQ(kit.history->powerStopwatch().stateOptions().rawValue(), 8);
    EXPECT_EQ(kit.history->powerStopwatch().startPercent(), std::optional<double>(80.0));

    kit.clock.advance(1200);
    hooks->receiveWakeNote();
    kit.queues.backgroundGlobalQueue().syncBarrier([] {});
    kit.drain();
    EXPECT_EQ(powerRows(), (Rows{{600, 0}, {1200, 8}}));
    EXPECT_EQ(kit.history->powerStopwatch().stateOptions().rawValue(), 0);
}

TEST_F(SleepWakeHistory, WithHistoryLoggingOffNothingIsWrittenAndTheBatteryIsStillRead) {
    start(false);
    kit.clock.advance(600);
    const int reads = kit.power.readCount();
    hooks->receiveSleepNote();
    kit.clock.advance(3600);
    hooks->receiveWakeNote();
    kit.queues.backgroundGlobalQueue().syncBarrier([] {});
    kit.drain();
    EXPECT_EQ(kit.count("PowerHistory"), 0);
    EXPECT_FALSE(kit.history->powerStopwatch().isRunning());
    EXPECT_EQ(kit.power.readCount(), reads + 1);
}

TEST_F(SleepWakeHistory, AWakeWithThePowerStateUnknownLeavesTheSleepIntervalRunning) {
    start(true);
    kit.clock.advance(600);
    hooks->receiveSleepNote();
    kit.power.failReads(2); // the reader loses its values, and the wake's re-read fails too
    kit.battery.readPowerSources();
    kit.drain();
    kit.clock.advance(1200);
    hooks->receiveWakeNote();
    kit.queues.backgroundGlobalQueue().syncBarrier([] {});
    kit.drain();
    EXPECT_EQ(powerRows(), (Rows{{600, 0}}));
    EXPECT_EQ(kit.history->powerStopwatch().stateOptions().rawValue(), 8);
}

} // namespace
