/*
 * Checks when energy samples are taken and which of their applications end up as rows in the
 * history store. A simulated process tool feeds the sampler, the history store switches it by a
 * preference and writes its results, and a simulated clock drives the timer. Sampling and writing
 * run in the background, so a test calls settle after each step that can start a sample and only
 * then counts runs and rows. A sample that ran is not always logged, hence the separate counts.
 */
#include "HistoryTestKit.h"
#include "app/EnergyService.h"
#include "platform/sim/SimProcessStatisticsTool.h"
#include "platform/sim/SimWorkspace.h"
#include "support/ResidentMemory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace {

struct EnergyKit : HistoryTestKit {
    EnergyKit()
        : sampler(workspace, tool, center, clock, queues, usage) {
        sampler.setAppName(QStringLiteral("Korvalen"));
    }
    // The store goes first, and settle then lets a running sample end while the sampler and the
    // queues still exist.
    ~EnergyKit() {
        history.reset();
        settle();
    }
    // The sampler is attached before the store starts, so it is in place when the logging
    // preference is acted on.
    HistoryManager& start() {
        makeHistory();
        history->setEnergyService(&sampler);
        history->start();
        return *history;
    }
    void setBatteryUsageLogging(bool on) { prefs.setValue("isEnableBatteryUsageLogging", on); }
    // Lets a running sample finish and its notification reach the store, then drains the writes.
    void settle() {
        // The limit of 10 seconds keeps a sample that never ends from hanging the test.
        const QDeadlineTimer deadline(10000);
        while (sampler.isRun() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Waits for blocks already on the background queue. It comes before drain because those
        // blocks can still add database writes.
        queues.backgroundGlobalQueue().syncBarrier([] {});
        drain();
    }

    SimWorkspace workspace;
    SimProcessStatisticsTool tool;
    // Declared last because it is built from the workspace and the tool above.
    EnergyService sampler;
};

// Without an application the item stands for a process that is no longer running, which leaves its
// row without a path.
ApplicationItem item(const char* name, double power, double cpu, RunningApplicationPtr app = nullptr) {
    return {QStringLiteral("1"), QString::fromUtf8(name), power, cpu, std::move(app)};
}

TEST(EnergyLogging, TurningItOnSamplesAtOnceThenEvery180Seconds) {
    EnergyKit kit;
    kit.reading(60);
    kit.start();
    EXPECT_EQ(kit.tool.runCount(), 0);
    kit.setBatteryUsageLogging(true);
    kit.settle();
    EXPECT_EQ(kit.tool.runCount(), 1);
    ASSERT_TRUE(kit.sampler.statisticsTimer);
    EXPECT_EQ(kit.sampler.statisticsTimer->interval(), 180.0);
    // The default sample holds three applications that used something.
    EXPECT_EQ(kit.count("EnergyHistory"), 3);

    kit.clock.advance(180);
    kit.settle();
    EXPECT_EQ(kit.tool.runCount(), 2);
    EXPECT_EQ(kit.count("EnergyHistory"), 6);

    kit.setBatteryUsageLogging(false);
    EXPECT_FALSE(kit.sampler.statisticsTimer);
    // Four intervals of 180 seconds pass without a timer, so both counts must stay as they are.
    kit.clock.advance(720);
    kit.settle();
    EXPECT_EQ(kit.tool.runCount(), 2);
    EXPECT_EQ(kit.count("EnergyHistory"), 6);
}

TEST(EnergyLogging, ASampleTakenOnMainsOrWithAnUnknownPowerSourceIsNotLogged) {
    {
        EnergyKit kit;
        kit.reading(60, /*externalPower=*/true, /*charging=*/true);
        kit.start();
        kit.setBatteryUsageLogging(true);
        kit.settle();
        // The sample itself is taken on mains power too; only its rows are left out.
        EXPECT_EQ(kit.tool.runCount(), 1);
        EXPECT_EQ(kit.count("EnergyHistory"), 0);
        // Unplugged: the next sample is battery usage.
        kit.reading(59, false, false);
        kit.clock.advance(180);
        kit.settle();
        EXPECT_EQ(kit.count("EnergyHistory"), 3);
    }
    {
        EnergyKit kit; // no reading yet: the power source is unknown
        kit.start();
        kit.setBatteryUsageLogging(true);
        kit.settle();
        EXPECT_EQ(kit.tool.runCount(), 1);
        EXPECT_EQ(kit.count("EnergyHistory"), 0);
    }
}

TEST(EnergyLogging, RowsOfOneSampleShareTheirTimeAndSkipIdleApplications) {
    EnergyKit kit;
    kit.start();
    const auto editor = kit.workspace.runningApplications().at(2);
    // Either figure is enough to be logged: Gone uses no power but 1.5 percent CPU and stays,
    // while Idle has zero for both and is dropped. That leaves two rows.
    const QList<ApplicationItem> items = {item("Editor", 0.4, 3.0, editor), item("Idle", 0, 0),
                                          item("Gone", 0, 1.5)};
    // Half a minute before the clocks jump from 02:00 to 03:00, so the row must carry hour 1 and
    // minute 59 of local time.
    const QDateTime time = newYork(2024, 3, 10, 1, 59, 30);
    // Writes the rows directly, without the sampler, so the time and the items are exactly the
    // ones given.
    kit.queues.databaseSync([&] { kit.history->writeEnergyRows(time, kit.clock.timeZone(), items); });
    const Rows rows =
        kit.query("SELECT processName, cpuPercent, power, path, dateTime, year, month, day, hour, "
                  "minute FROM EnergyHistory ORDER BY rowid");
    const double seconds = time.toMSecsSinceEpoch() / 1000.0;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<QVariant>{"Editor", 3.0, 0.4, "/usr/bin/editor", seconds, 2024LL, 3LL,
                                              10LL, 1LL, 59LL}));
    EXPECT_EQ(rows[1][0], "Gone");
    EXPECT_FALSE(rows[1][3].isValid()) << "no running application, no path";
    EXPECT_EQ(rows[1][4], seconds);
}

} // namespace

// Samples logged on battery keep resident memory flat once the database is warm.
TEST(EnergyLogging, ResidentMemoryStaysFlatOverAHundredSamples) {
    EnergyKit kit;
    kit.reading(60);
    kit.start();
    kit.setBatteryUsageLogging(true);
    kit.settle();
    // Twenty samples let caches and buffers reach their usual size before the first measurement.
    for (int i = 0; i < 20; ++i) {
        kit.clock.advance(180);
        kit.settle();
    }
    const double before = ResidentMemory::mebibytes();
    for (int i = 0; i < 100; ++i) {
        kit.clock.advance(180);
        kit.settle();
    }
    const double after = ResidentMemory::mebibytes();
    // One sample from switching logging on, 20 from the warm-up and 100 measured make 121, with
    // three rows each.
    EXPECT_EQ(kit.tool.runCount(), 121);
    EXPECT_EQ(kit.count("EnergyHistory"), 3 * 121);
    // Over 100 samples this allows about 2 KiB of growth per sample, so even a small leak repeated
    // each time would show.
    EXPECT_LT(after - before, 0.2) << before << " -> " << after << " MiB";
}
