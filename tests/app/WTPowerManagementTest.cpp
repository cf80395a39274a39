// Sleep and wake: WTPowerManagement over the sim system power and over logind (python3-dbusmock on
// a private bus), and the hooks that write the power history.

#include "app/WTPowerManagement.h"

#include "app/BatteryService.h"
#include "app/PowerIntervalRecorder.h"
#include "app/PreferencesManager.h"
#include "app/SleepWakeHooks.h"
#include "app/WTPowerManagementDelegate.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/LinuxSystemPower.h"
#include "platform/sim/SimPowerSourceService.h"
#include "platform/sim/SimSystemPower.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <gtest/gtest.h>

namespace {

// Logs the callbacks in arrival order. Given a SimSystemPower, it also samples during each
// callback whether the power change is still unanswered, which a check after the fire call could
// not show.
class RecordingDelegate : public WTPowerManagementDelegate {
public:
    explicit RecordingDelegate(SimSystemPower* power = nullptr)
        : m_power(power) {}
    void powerManagementMessageCanSystemSleep() override { record("canSleep"); }
    void powerManagementWillSleep() override { record("willSleep"); }
    void powerManagementPoweredOn() override { record("poweredOn"); }
    QStringList calls;
    QList<bool> pendingDuringCall;

private:
    void record(const QString& call) {
        calls << call;
        if (m_power)
            pendingDuringCall << m_power->isChangePending();
    }
    // Not owned and may be null; it has to outlive the delegate's last callback.
    SimSystemPower* m_power;
};

TEST(WTPowerManagement, HandsEachMessageToTheDelegateThenAllowsSleep) {
    SimSystemPower power;
    auto management = WTPowerManagement::create(power);
    ASSERT_TRUE(management);
    auto delegate = std::make_shared<RecordingDelegate>(&power);
    management->setDelegate(delegate);

    power.fireCanSystemSleep();
    power.fireWillSleep();
    power.firePoweredOn();
    EXPECT_EQ(delegate->calls, (QStringList{"canSleep", "willSleep", "poweredOn"}));
    // Sleep waited for the delegate, and the wake was not answered.
    EXPECT_EQ(delegate->pendingDuringCall, (QList<bool>{true, true, false}));
    // Three messages but two answers: canSleep and willSleep each need an allowance, poweredOn
    // needs none.
    EXPECT_EQ(power.allowedChanges(), 2);
    EXPECT_FALSE(power.isChangePending());
}

// With nobody to hand the message to, the answer must still be given, once per sleep message.
TEST(WTPowerManagement, SleepIsAllowedWithoutADelegate) {
    SimSystemPower power;
    auto management = WTPowerManagement::create(power);
    ASSERT_TRUE(management);
    power.fireWillSleep();
    EXPECT_EQ(power.allowedChanges(), 1);
    power.fireCanSystemSleep();
    EXPECT_EQ(power.allowedChanges(), 2);
}

TEST(WTPowerManagement, FailedRegistrationGivesNoInstance) {
    SimSystemPower power;
    power.setRegistrationFails(true);
    EXPECT_FALSE(WTPowerManagement::create(power));
}

// Logs the calls made on the history. duringWrite runs inside the write, so a test can look at
// outside state at the moment the sleep path is waiting for that write.
class FakeHistory : public PowerIntervalRecorder {
public:
    bool isLogging() const override { return logging; }
    void writeRunningIntervalAndWait() override {
        calls << "write";
        if (duringWrite)
            duringWrite();
    }
    void restartStopwatchAsleep() override { calls << "sleepStopwatch"; }
    void updatePowerState() override { calls << "updatePowerState"; }
    bool logging = true;
    QStringList calls;
    std::function<void()> duringWrite;
};

// Members are built in declaration order, and battery is handed references to power, pref, center,
// clock and queues, so it must stay declared after them. Destruction runs in reverse, so battery
// goes before what it refers to.
class SleepWakeHooksTest : public ::testing::Test {
protected:
    SleepWakeHooksTest()
        : queues(&clock)
        , pref(defaults, center)
        , battery(power, pref, center, clock, queues) {
        power.setReading(SimPowerSourceService::laptopReading(64.0));
        // One read happens before any test body, so the tests compare read counts with a number
        // taken first instead of with fixed ones.
        battery.readPowerSources();
    }
    std::function<BatteryService*()> reader() {
        return [this] { return &battery; };
    }
    // The battery read that a wake asks for runs on the background queue.
    void finishBackgroundWork() {
        // An empty barrier returns once the jobs queued before it have finished; without it the
        // read count could be checked too early.
        queues.backgroundGlobalQueue().syncBarrier([] {});
    }

    ManualClock clock;
    QueueManager queues;
    UserDefaults defaults{QString()};
    NotificationCenter center;
    PreferencesManager pref;
    SimPowerSourceService power;
    BatteryService battery;
    FakeHistory history;
};

TEST_F(SleepWakeHooksTest, SleepWritesTheIntervalThenStartsASleepInterval) {
    SleepWakeHooks hooks(reader(), &history);
    hooks.receiveSleepNote();
    // The interval has to be written before the stopwatch restarts, so the order of the calls
    // matters as well as their presence.
    EXPECT_EQ(history.calls, (QStringList{"write", "sleepStopwatch"}));
}

TEST_F(SleepWakeHooksTest, WakeReadsTheBatteryThenReReadsThePowerState) {
    SleepWakeHooks hooks(reader(), &history);
    const int reads = power.readCount();
    hooks.receiveWakeNote();
    finishBackgroundWork();
    EXPECT_EQ(power.readCount(), reads + 1);
    EXPECT_EQ(history.calls, QStringList{"updatePowerState"});
}

TEST_F(SleepWakeHooksTest, WithHistoryLoggingOffNothingIsWrittenButTheBatteryIsStillRead) {
    history.logging = false;
    SleepWakeHooks hooks(reader(), &history);
    const int reads = power.readCount();
    hooks.receiveSleepNote();
    hooks.receiveWakeNote();
    finishBackgroundWork();
    EXPECT_TRUE(history.calls.isEmpty());
    EXPECT_EQ(power.readCount(), reads + 1);
}

TEST_F(SleepWakeHooksTest, WithoutABatteryReaderOrHistoryNothingBreaks) {
    SleepWakeHooks noHistory(reader(), nullptr);
    noHistory.receiveSleepNote();
    noHistory.receiveWakeNote();
    SleepWakeHooks noBattery([] { return nullptr; }, &history);
    noBattery.receiveSleepNote();
    noBattery.receiveWakeNote();
    // noHistory had no recorder to call, so these three calls all come from noBattery.
    EXPECT_EQ(history.calls, (QStringList{"write", "sleepStopwatch", "updatePowerState"}));
    // noHistory's wake can still have a read queued that uses battery; let it end while the
    // fixture exists.
    finishBackgroundWork();
}

qsizetype inhibitorCount(PrivateBus& bus) {
    const QDBusMessage reply = bus.call("org.freedesktop.login1", "/org/freedesktop/login1",
                                        "org.freedesktop.login1.Manager", "ListInhibitors");
    // A distinct -1 keeps a reply without content from passing as zero inhibitors, which the test
    // below waits for.
    if (reply.arguments().isEmpty())
        return -1;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    qsizetype count = 0;
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        // Each entry is a structure of four strings and two unsigned integers; all six are read in
        // this order so the cursor reaches the structure's end, though only the count is used.
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        ++count;
    }
    list.endArray();
    return count;
}

TEST_F(SleepWakeHooksTest, LogindSleepIsReleasedOnlyAfterTheSynchronousFlush) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.startTemplate("logind", "org.freedesktop.login1"));
    LinuxSystemPower power(bus.connect("power"));
    auto management = WTPowerManagement::create(power);
    ASSERT_TRUE(management);
    // Creating the management takes the inhibitor. The signal must not go out before logind lists
    // it, or the count during the flush would prove nothing.
    ASSERT_TRUE(PrivateBus::waitFor([&] { return inhibitorCount(bus) == 1; }));

    bool flushed = false;
    // Starts at a value no successful count gives, so a hook that never ran shows up.
    qsizetype heldDuringFlush = -1;
    history.duringWrite = [&] {
        // The history store's synchronous write: a job on the database queue, waited for.
        queues.databaseSync([&] { flushed = true; });
        heldDuringFlush = inhibitorCount(bus);
    };
    management->setDelegate(std::make_shared<SleepWakeHooks>(reader(), &history));

    // PrepareForSleep with true announces sleep; the same signal with false, further down,
    // announces the wake.
    ASSERT_TRUE(bus.emitMockSignal("org.freedesktop.login1", "/org/freedesktop/login1",
                                   "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {true}));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return flushed; }));
    EXPECT_EQ(heldDuringFlush, 1);
    EXPECT_EQ(history.calls, (QStringList{"write", "sleepStopwatch"}));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return inhibitorCount(bus) == 0; }));

    ASSERT_TRUE(bus.emitMockSignal("org.freedesktop.login1", "/org/freedesktop/login1",
                                   "org.freedesktop.login1.Manager", "PrepareForSleep", "b", {false}));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return history.calls.size() == 3; }));
    EXPECT_EQ(history.calls.last(), "updatePowerState");
    // A fresh inhibitor has to be taken after the wake, so that the next sleep is held too.
    ASSERT_TRUE(PrivateBus::waitFor([&] { return inhibitorCount(bus) == 1; }));
    finishBackgroundWork();
}

} // namespace
