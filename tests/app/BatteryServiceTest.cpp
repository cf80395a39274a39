/*
 * Exercises the battery service over time: what a good or failed read changes, when the polling
 * timer runs, how often the average is fetched, and which of two overlapping reads wins. Most
 * tests use a harness that feeds fixture readings and a manual clock, so time moves only when a
 * test advances it. Reads may finish on another thread and results are posted through the main
 * event loop, which is why tests wait for posts or process events before looking at values. The
 * last tests cover the combined reading and the shared instance.
 */
#include "foundation/SharedInstanceFailure.h"
#include "platform/Platform.h"
#include "platform/sim/SimPlatform.h"
#include "support/BatteryHarness.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Reading = PowerSourceService::Reading;

Reading onBattery() {
    return BatteryHarness::fixture("laptop-discharging");
}
Reading onMains() {
    return BatteryHarness::fixture("laptop-charging");
}

// Records on which thread timers are made.
class RecordingClock : public ManualClock {
public:
    using ManualClock::ManualClock;
    std::shared_ptr<Timer> scheduleTimer(double seconds, bool repeats, TimerAction action,
                                         QVariant userInfo = {}) override {
        // Only counts the call and then forwards it, so timers behave as with the plain manual
        // clock. The counter is atomic because the calls it looks for come from other threads.
        if (!MainQueue::isMainThread())
            ++offMainThread;
        return ManualClock::scheduleTimer(seconds, repeats, std::move(action), std::move(userInfo));
    }
    std::atomic<int> offMainThread{0};
};

// Counts how often the history store is asked, and answers as told.
struct FakeAverageSource {
    BatteryService::AverageTimeSource source() {
        return [this] {
            // Counts every call, even one answered with "no reply", so tests can tell a skipped
            // question from one that failed.
            ++asked;
            return reply;
        };
    }
    int asked = 0;
    BatteryService::AverageTimeReply reply{true, QStringLiteral("5:00")};
};

TEST(BatteryService, UnpluggingSetsTheLastChargeDateOnce) {
    BatteryHarness h;
    h.read(onMains());
    // A first read on external power gives no date, since no charge has been seen to end.
    EXPECT_EQ(h.battery.lastChargeDate(), std::nullopt);
    h.clock.advance(600);
    const QDateTime unplugged = h.clock.now();
    h.read(onBattery());
    EXPECT_EQ(h.battery.lastChargeDate(), unplugged);
    h.clock.advance(600);
    // Still on battery ten minutes later: the date marks the change from external power to
    // battery, so a repeated battery read must not move it. Plugging in again below keeps it too.
    h.read(onBattery());
    EXPECT_EQ(h.battery.lastChargeDate(), unplugged);
    h.read(onMains());
    EXPECT_EQ(h.battery.lastChargeDate(), unplugged);
}

TEST(BatteryService, FirstReadOnBatteryDatesTheLastCharge) {
    BatteryHarness h;
    h.read(onBattery());
    // With no earlier read to compare with, being on battery counts as just unplugged, so the date
    // is the time of the read.
    EXPECT_EQ(h.battery.lastChargeDate(), h.clock.now());
}

TEST(BatteryService, FailedReadClearsEveryValueAndStillPosts) {
    BatteryHarness h;
    FakeAverageSource average;
    h.battery.setAverageTimeSource(average.source());
    h.read(onBattery());
    ASSERT_EQ(h.battery.averageTimePerCharge(), "5:00");
    h.failedRead();
    // One post for the good read and one for the failed one, so observers learn that the values
    // are gone.
    EXPECT_EQ(h.posts, 2);
    const BatteryService& b = h.battery;
    // The status is none only here, after a failed read. A good read that merely lacks a
    // temperature reports good.
    EXPECT_EQ(b.temperatureStatus(), BatteryService::TemperatureStatus::none);
    EXPECT_EQ(b.batteryDebugInfo(), std::nullopt);
    EXPECT_EQ(b.batteryDebugRawDict(), std::nullopt);
    EXPECT_EQ(b.temperature(), std::nullopt);
    EXPECT_EQ(b.maxCapacity(), std::nullopt);
    EXPECT_EQ(b.designCapacity(), std::nullopt);
    EXPECT_EQ(b.currentCapacity(), std::nullopt);
    EXPECT_EQ(b.cycleCount(), std::nullopt);
    EXPECT_EQ(b.designedCycleCount(), std::nullopt);
    EXPECT_EQ(b.capacityHealthPercent(), std::nullopt);
    EXPECT_EQ(b.serialNumber(), std::nullopt);
    EXPECT_EQ(b.deviceName(), std::nullopt);
    EXPECT_EQ(b.manufacturer(), std::nullopt);
    EXPECT_EQ(b.manufactureDate(), std::nullopt);
    EXPECT_EQ(b.age(), std::nullopt);
    EXPECT_EQ(b.amperage(), std::nullopt);
    EXPECT_EQ(b.voltage(), std::nullopt);
    EXPECT_EQ(b.power(), std::nullopt);
    EXPECT_EQ(b.health(), std::nullopt);
    EXPECT_EQ(b.localizedHealth(), std::nullopt);
    EXPECT_EQ(b.reachedInYears(), std::nullopt);
    EXPECT_EQ(b.batteryLevelPercent(), std::nullopt);
    EXPECT_EQ(b.isCharging(), std::nullopt);
    EXPECT_EQ(b.isFullyCharged(), std::nullopt);
    EXPECT_EQ(b.lastChargeDate(), std::nullopt);
    EXPECT_EQ(b.isExternalChargeCapable(), std::nullopt);
    // The two texts have no absent form; they fall back to the placeholder.
    EXPECT_EQ(b.timeRemaining(), "--:--");
    EXPECT_EQ(b.averageTimePerCharge(), "--:--");

    // The day's average was already taken: it stays unknown until tomorrow.
    h.read(onBattery());
    // The failed read wiped the text but not the mark that today's average was fetched, so the
    // store is not asked again and the placeholder stays. A day later the mark is out of date and
    // the text returns.
    EXPECT_EQ(average.asked, 1);
    EXPECT_EQ(b.averageTimePerCharge(), "--:--");
    h.clock.advance(24 * 3600);
    h.read(onBattery());
    EXPECT_EQ(b.averageTimePerCharge(), "5:00");
}

TEST(BatteryService, FailedReadOnBatteryThenGoodReadMovesTheLastChargeDate) {
    BatteryHarness h;
    h.read(onBattery());
    // The failure also clears the date and the known power state, so the next battery read is
    // treated like a first one and takes the current time, 60 seconds later.
    h.failedRead();
    h.clock.advance(60);
    h.read(onBattery());
    EXPECT_EQ(h.battery.lastChargeDate(), h.clock.now());
}

TEST(BatteryService, TimerRunsOnExternalPowerOnlyAndIsMadeOnTheMainThread) {
    // Wired by hand instead of through the harness, because the service must be given the
    // recording clock.
    RecordingClock clock(QDateTime(QDate(2024, 1, 15), QTime(10, 0), QTimeZone::utc()));
    QueueManager queues(&clock);
    NotificationCenter center;
    UserDefaults defaults("");
    PreferencesManager preferences(defaults, center);
    SimPowerSourceService source;
    BatteryService battery(source, preferences, center, clock, queues);
    std::atomic<int> posts{0};
    center.addObserver(&posts, BatteryService::didUpdateNotification, [&](const Notification&) { ++posts; });
    // Runs the event loop while it waits, up to five seconds, so work queued to the main thread
    // can be delivered.
    const auto waitFor = [&](int n) { return QTest::qWaitFor([&] { return posts >= n; }, 5000); };

    source.setReading(onMains());
    battery.update();
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(clock.pendingTimers(), 1);
    // Fires the repeating timer once, which causes the second read.
    clock.advance(BatteryService::updateInterval);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(source.readCount(), 2);

    source.setReading(onBattery());
    // The timer is still pending from external power, so this tick makes the third read. That read
    // finds the battery in use and cancels the timer.
    clock.advance(BatteryService::updateInterval);
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(clock.pendingTimers(), 0);
    // Ten more intervals must bring no read. Processing events afterwards gives a wrongly queued
    // one the chance to show up in the count.
    clock.advance(10 * BatteryService::updateInterval);
    QCoreApplication::processEvents();
    EXPECT_EQ(source.readCount(), 3);
    EXPECT_EQ(clock.offMainThread, 0);
}

TEST(BatteryService, FailedReadLeavesTheTimerRunning) {
    BatteryHarness h;
    h.read(onMains());
    ASSERT_EQ(h.clock.pendingTimers(), 1);
    // A failed read says nothing about the power state, so polling goes on; stopping it here would
    // leave the service without its next retry.
    h.failedRead();
    EXPECT_EQ(h.clock.pendingTimers(), 1);
}

TEST(BatteryService, StartMonitoringTwiceReadsOnceAndFollowsChanges) {
    BatteryHarness h;
    h.battery.startMonitoring();
    h.battery.startMonitoring();
    ASSERT_TRUE(h.waitForPosts(1));
    EXPECT_TRUE(h.source.notificationsStarted());
    // Gives a second read, if the repeated start had queued one, time to arrive before the count
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.source.readCount(), 1);

    h.source.fireChange();
    ASSERT_TRUE(h.waitForPosts(2));
    EXPECT_EQ(h.source.readCount(), 2);
    // No reading was set in this test, so 80 comes from the harness's own simulated source.
    EXPECT_EQ(h.battery.batteryLevelPercent(), 80.0);
}

TEST(BatteryService, PluggingInTheSimLaptopReadsAndStartsTheTimer) {
    BatteryHarness h;
    h.battery.startMonitoring();
    ASSERT_TRUE(h.waitForPosts(1));
    EXPECT_EQ(h.battery.isExternalChargeCapable(), false);
    // Changing the simulated laptop announces itself, so no separate change call is needed for the
    // second post.
    h.source.setLaptop(80, true, true);
    ASSERT_TRUE(h.waitForPosts(2));
    // The timer is made on the main thread, so pending events are run before it is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.battery.isExternalChargeCapable(), true);
    EXPECT_EQ(h.battery.isCharging(), true);
    EXPECT_EQ(h.clock.pendingTimers(), 1);
}

TEST(BatteryService, AverageAskedOncePerCalendarDayAcrossMidnight) {
    // 23:00 in a zone two hours ahead of UTC; local midnight comes while the UTC date stays.
    BatteryHarness h(QDateTime(QDate(2024, 1, 15), QTime(21, 0), QTimeZone::utc()), QTimeZone(7200));
    FakeAverageSource average;
    h.battery.setAverageTimeSource(average.source());
    h.read(onBattery());
    EXPECT_EQ(average.asked, 1);
    EXPECT_EQ(h.battery.averageTimePerCharge(), "5:00");

    average.reply.text = QStringLiteral("6:30");
    // Local time goes from 23:00 to 23:30 on the same day, so the changed reply is not fetched and
    // 5:00 stays.
    h.clock.advance(30 * 60);
    h.read(onBattery());
    EXPECT_EQ(average.asked, 1);
    EXPECT_EQ(h.battery.averageTimePerCharge(), "5:00");

    // Local time is now 00:30 on the 16th while UTC is 22:30 on the 15th. A comparison by UTC
    // date, or by 24 elapsed hours, would not ask again.
    h.clock.advance(60 * 60);
    h.read(onBattery());
    EXPECT_EQ(average.asked, 2);
    EXPECT_EQ(h.battery.averageTimePerCharge(), "6:30");
}

TEST(BatteryService, AverageMarkedOnlyWhenTheStoreAnswered) {
    BatteryHarness h;
    FakeAverageSource average;
    // False means the store could not answer. The day is then left unmarked, so the read a minute
    // later asks again and gets 4:10, and only after that do questions stop.
    average.reply = {false, std::nullopt};
    h.battery.setAverageTimeSource(average.source());
    h.read(onBattery());
    EXPECT_EQ(h.battery.averageTimePerCharge(), "--:--");

    average.reply = {true, QStringLiteral("4:10")};
    h.clock.advance(60);
    h.read(onBattery());
    EXPECT_EQ(average.asked, 2);
    EXPECT_EQ(h.battery.averageTimePerCharge(), "4:10");

    h.read(onBattery());
    EXPECT_EQ(average.asked, 2);
}

TEST(BatteryService, StoreWithoutRowsStillCountsAsAnswered) {
    BatteryHarness h;
    FakeAverageSource average;
    // Answered, but with no text: the day counts as done, and the placeholder shows until the next
    // one.
    average.reply = {true, std::nullopt};
    h.battery.setAverageTimeSource(average.source());
    h.read(onBattery());
    h.read(onBattery());
    EXPECT_EQ(average.asked, 1);
    EXPECT_EQ(h.battery.averageTimePerCharge(), "--:--");
}

// A power source whose first read is held until the test lets it go.
class HeldPowerSource : public PowerSourceService {
public:
    bool hasBattery() const override { return true; }
    std::optional<Reading> read() override {
        // The first caller reports that it is inside, then blocks until released and returns the
        // held reading. Later callers return at once with the current one. The counter is atomic
        // because two threads call this.
        if (++reads == 1) {
            entered.set_value();
            release.get_future().wait();
            return held;
        }
        return current;
    }
    void startNotifications() override {}
    std::atomic<int> reads{0};
    std::promise<void> entered;
    std::promise<void> release;
    Reading held;
    Reading current;
};

TEST(BatteryService, AnOlderReadNeverOverwritesANewerOne) {
    ManualClock clock;
    QueueManager queues(&clock);
    NotificationCenter center;
    UserDefaults defaults("");
    PreferencesManager preferences(defaults, center);
    HeldPowerSource source;
    // Both readings are set before the thread starts and never changed afterwards, so they need no
    // lock.
    source.held = onMains();
    source.current = onBattery();
    BatteryService battery(source, preferences, center, clock, queues);

    std::thread older([&] { battery.readPowerSources(); });
    // Waiting here makes sure the older read has begun before the newer one starts; otherwise the
    // main thread could become the first caller and block for good.
    source.entered.get_future().wait();
    battery.readPowerSources();
    // The newer battery reading is already stored when the older external-power one returns, so
    // the older result arrives late and must be dropped.
    source.release.set_value();
    older.join();
    QCoreApplication::processEvents();

    EXPECT_EQ(battery.isExternalChargeCapable(), false);
    EXPECT_EQ(battery.timeRemaining(), "2:05");
    // Had the late result been accepted, external power would have started the polling timer.
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(BatteryService, NoReaderWithoutABattery) {
    BatteryHarness h;
    SimPowerSourceService desktop;
    desktop.setHasBattery(false);
    // Creation gives null when the source has no battery, so callers must expect a missing service
    // on a desktop.
    EXPECT_EQ(BatteryService::create(desktop, h.preferences, h.center, h.clock, h.queues), nullptr);
    EXPECT_NE(BatteryService::create(h.source, h.preferences, h.center, h.clock, h.queues), nullptr);
}

struct ReadingCase {
    const char* name;
    const char* fixture;
    bool raw;
};

class BatteryReadingTest : public testing::TestWithParam<ReadingCase> {};

// The combined reading must match the separate getters in both the raw and the description form,
// for a charging and a discharging laptop.
TEST_P(BatteryReadingTest, GivesWhatTheGettersGive) {
    BatteryHarness h;
    h.setRaw(GetParam().raw);
    h.read(BatteryHarness::fixture(GetParam().fixture));
    const BatteryService& b = h.battery;
    const BatteryReading expected{b.isCharging(),
                                  b.batteryLevelPercent(),
                                  b.isExternalChargeCapable(),
                                  b.isFullyCharged(),
                                  b.amperage(),
                                  b.voltage(),
                                  b.power(),
                                  b.temperature(),
                                  b.timeRemaining()};
    EXPECT_EQ(b.reading(), expected);
    // Guards against a hollow pass in which both sides are equal because everything is absent.
    EXPECT_TRUE(expected.percent.has_value());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BatteryReadingTest,
                         testing::Values(ReadingCase{"discharging", "laptop-discharging", false},
                                         ReadingCase{"dischargingRaw", "laptop-discharging", true},
                                         ReadingCase{"charging", "laptop-charging", false},
                                         ReadingCase{"chargingRaw", "laptop-charging", true}),
                         [](const testing::TestParamInfo<ReadingCase>& info) { return info.param.name; });

TEST(BatteryService, AReadingNeverMixesTwoReads) {
    BatteryHarness h;
    h.read(onBattery());
    const BatteryReading discharging = h.battery.reading();
    h.read(onMains());
    const BatteryReading charging = h.battery.reading();
    // The two readings must differ, or a mixture of them could not be recognised.
    ASSERT_NE(discharging, charging);

    std::atomic<bool> stop{false};
    std::thread reads([&] {
        for (int i = 0; !stop.load(); ++i) {
            h.source.setReading(i % 2 ? onMains() : onBattery());
            // Called directly on this thread, so storing a result overlaps with the main thread's
            // calls below.
            h.battery.readPowerSources();
        }
    });
    int mixed = 0;
    for (int i = 0; i < 5000; ++i) {
        const BatteryReading r = h.battery.reading();
        // Adds one for a reading that equals neither whole state, such as a battery percentage
        // paired with the other state's voltage.
        mixed += r != discharging && r != charging;
    }
    // The loop ends only through this flag, so it must be set before joining.
    stop.store(true);
    reads.join();
    h.drain();
    EXPECT_EQ(mixed, 0);
}

TEST(BatteryService, SharedReaderIsOnlyTheInstalledOne) {
    // The simulated laptop has a battery: a reader made on demand would come from it.
    std::unique_ptr<Platform> platform = SimPlatform::create();
    Platform::setShared(platform.get());
    // The two lookups below fail on purpose, so loud failure is off for them. It is on again
    // before null is installed, which shows that an installed null is not a failure.
    SharedInstanceFailure::setLoud(false);
    // Asked twice, to show that the first miss does not create and keep a reader.
    EXPECT_EQ(BatteryService::shared(), nullptr);
    EXPECT_EQ(BatteryService::shared(), nullptr);
    SharedInstanceFailure::setLoud(true);
    BatteryHarness h;
    BatteryService::setShared(&h.battery);
    EXPECT_EQ(BatteryService::shared(), &h.battery);
    // Null installs "no battery": none, and no failure.
    BatteryService::setShared(nullptr);
    EXPECT_EQ(BatteryService::shared(), nullptr);
    // The platform is a local object, so the global pointer is cleared before it is destroyed.
    Platform::setShared(nullptr);
}

} // namespace
