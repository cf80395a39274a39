// The power-saving mode over the sim radios: the radio cycle, the restore flags, flight mode and
// the restore at quit.

#include "powersaving/SavePowerManager.h"

#include "PowerSavingHarness.h"
#include "powersaving/FlightModeManager.h"

#include <gtest/gtest.h>
#include <latch>

namespace {

// Drives the power-saving manager through changes of power source and checks three things: the
// state of the sim radios, the flags in the defaults that mark what the app itself switched off,
// and the questions asked. A typical test changes the settings, makes a manager, and reports
// external power, then battery, then external power again. Switches run on the database queue and
// their completions arrive once the manual clock advances, so a test that settles sees the
// finished state. Tests of a moment in between use a bare read and wait for the queue without
// moving the clock. The quit tests call the restore directly and check its result and its time
// bound.
constexpr int confirm = ConfirmationAlert::firstButtonReturn;
constexpr int cancel = ConfirmationAlert::secondButtonReturn;

class SavePowerTest : public ::testing::Test {
protected:
    // With every setting off, a change to battery power switches nothing, so a test turns on just
    // the settings it is about. The flags are not touched here; a test that needs one set
    // beforehand writes it itself.
    void SetUp() override {
        for (const char* key : {"isTurnWiFiOff", "isAskTurnOffWiFi", "isTurnBluetoothOff",
                                "isAskTurnOffBluetooth", "isReduceTransparency"})
            h.setSetting(key, false);
    }
    // The manager works on references and pointers into the harness, so it must not outlive the
    // fixture. Tests keep it in a local variable, which is destroyed before the fixture is.
    std::unique_ptr<SavePowerManager> makeManager() {
        auto m = std::make_unique<SavePowerManager>(
            SavePowerManager::Services{h.wifi, h.bluetooth, &h.systemSettings, &h.accessibility}, h.pref,
            [this] { return &h.battery; }, h.defaults, h.center, h.queues, &h.alert);
        // Needed before the first reading: the manager learns of power and settings changes
        // through what it observes.
        m->startObserving();
        return m;
    }
    // Returns after the queued switches and their completions are done, since settling advances
    // the clock by three seconds in all. Use h.read() instead to look at a switch still under way,
    // and also while the database queue is held, because settling waits for that queue and would
    // never return.
    void plug(bool external) {
        h.read(BatteryState{.external = external});
        h.settle();
    }
    bool flag(const char* key) { return h.defaults.boolForKey(key); }
    // A manager started on external power, then unplugged while a job that waits for `release`
    // holds the database queue: the job is queued as the update is posted, before the manager
    // sees it, so the switch-off waits behind it. The caller removes the fixture's observer.
    std::unique_ptr<SavePowerManager> unplugWithQueueHeld(std::latch& release) {
        // Must be registered before makeManager(), whose startObserving() adds the manager's own
        // observers. The other way round, the manager could queue its switch-off ahead of the
        // blocking job. The observer keeps a reference to the latch, so it has to be removed
        // before the latch goes out of scope.
        h.center.addObserver(this, BatteryService::didUpdateNotification,
                             [this, &release](const Notification&) {
                                 // Clears the request as it reads it, so one update queues one
                                 // blocking job. The update from plug(true) finds it false and
                                 // leaves the queue free.
                                 if (std::exchange(holdQueue, false))
                                     h.queues.databaseAsync([&release] { release.wait(); });
                             });
        auto manager = makeManager();
        plug(true);
        // Set after plug(true) has settled; a queue held any earlier would block that settling for
        // good.
        holdQueue = true;
        // A plain read, as settling would wait for a job that ends only when the caller releases
        // the latch.
        h.read(BatteryState{.external = false});
        return manager;
    }
    // At quit on battery with both radios switched off: both come back on and their flags clear.
    void expectBothRadiosRestoredAtQuit(SavePowerManager& manager) {
        // Nothing is pumped between this call and the checks, so the radios and the flags must
        // both be done when it returns.
        EXPECT_TRUE(manager.restoreSavedStates());
        EXPECT_TRUE(h.wifi.isPoweredOn());
        EXPECT_TRUE(h.bluetooth.isPoweredOn());
        EXPECT_FALSE(flag("isAppDisableWiFi"));
        EXPECT_FALSE(flag("isAppDisableBluetooth"));
    }

    // Its destructor settles once more, so a database job still blocked at the end of a test would
    // hang the teardown. Release a latch before leaving the test.
    PowerSavingHarness h;
    bool holdQueue = false;
};

enum class Radio { wifi, bluetooth };

// One row of the cycle: the starting state, then what is expected after unplugging and after
// plugging in again. The starting state is applied once the manager has already seen external
// power.
struct CycleCase {
    const char* name;
    Radio radio;
    bool setting;
    bool ask;
    // Used up from the front; with none left, the scripted alert answers cancel.
    QList<int> answers;
    bool radioOn;
    bool flagBefore;
    // Holds for the unplugging alone; the test lets switches succeed again before it plugs back
    // in.
    bool switchFails;
    // The external-power reading is made from inside the alert's run(), so the manager gets it
    // before it has the answer to its own question.
    bool plugWhileAsking;
    // After unplugging:
    bool radioAfterUnplug;
    bool flagAfterUnplug;
    int questions;
    // After plugging in again:
    bool radioAfterPlug;
    bool flagAfterPlug;
};

class RadioCycleTest : public SavePowerTest, public ::testing::WithParamInterface<CycleCase> {};

// Runs a whole cycle for either radio and checks the radio and its flag after both halves. The
// flag is what carries over: plugging in switches a radio back on if the flag is set, and
// otherwise leaves it as it is.
TEST_P(RadioCycleTest, UnplugThenPlug) {
    const CycleCase& c = GetParam();
    const bool wifi = c.radio == Radio::wifi;
    const char* settingKey = wifi ? "isTurnWiFiOff" : "isTurnBluetoothOff";
    const char* askKey = wifi ? "isAskTurnOffWiFi" : "isAskTurnOffBluetooth";
    const char* flagKey = wifi ? "isAppDisableWiFi" : "isAppDisableBluetooth";
    auto isOn = [&] { return wifi ? h.wifi.isPoweredOn() : h.bluetooth.isPoweredOn(); };

    auto manager = makeManager();
    plug(true); // the first update, on external power
    h.setSetting(settingKey, c.setting);
    h.setSetting(askKey, c.ask);
    // Has to come after the first update. An update on external power restores a flagged radio and
    // clears its flag, so a flag set earlier would be gone before the unplugging that
    // BluetoothEarlierFlagKept is about.
    h.defaults.set(flagKey, c.flagBefore);
    if (wifi) {
        h.wifi.setPowered(c.radioOn);
        h.wifi.setFailSwitches(c.switchFails);
    } else {
        h.bluetooth.setPowered(c.radioOn);
        h.bluetooth.setFailSwitches(c.switchFails);
    }
    h.alert.answers = c.answers;
    if (c.plugWhileAsking)
        h.alert.whileOpen = [&] { h.read(BatteryState{.external = true}); };

    plug(false);
    EXPECT_EQ(isOn(), c.radioAfterUnplug);
    EXPECT_EQ(flag(flagKey), c.flagAfterUnplug);
    // Stops the test on a wrong count, because first() below must not be called on an empty list.
    ASSERT_EQ(h.alert.questions.size(), c.questions);
    if (c.questions > 0) {
        const QString name = wifi ? "Wi-Fi" : "Bluetooth";
        const QString text = wifi ? "Turn Wi-Fi off" : "Turn bluetooth off";
        // The informative text and the first button carry the same words, so the same string is
        // expected twice.
        EXPECT_EQ(h.alert.questions.first(), (QStringList{name, text, text, "Cancel"}));
    }

    h.alert.whileOpen = {};
    if (wifi)
        h.wifi.setFailSwitches(false);
    else
        h.bluetooth.setFailSwitches(false);
    // The restore half. In the rows that plugged in while asking, power is already external and
    // this is a repeated update, which must change nothing.
    plug(true);
    EXPECT_EQ(isOn(), c.radioAfterPlug);
    EXPECT_EQ(flag(flagKey), c.flagAfterPlug);
}

// The radios differ when already off: Wi-Fi raises no question (0 asked), while Bluetooth still
// asks (1 asked), yet neither gets a flag, so both stay off after plugging in.
// BluetoothEarlierFlagKept starts just as off, but with its flag set: the flag survives the
// unplugging and the radio comes on afterwards. A cancelled, failed or outdated switch-off leaves
// the radio on and the flag clear, so there is nothing to restore.
INSTANTIATE_TEST_SUITE_P(Table, RadioCycleTest,
                         ::testing::Values(
                             // name, radio, setting, ask, answers, on, flag, fails, plug while asking |
                             // unplug: on, flag, asked | plug: on, flag
                             CycleCase{"WiFiSwitchedOffAndBack",
                                       Radio::wifi,
                                       true,
                                       false,
                                       {},
                                       true,
                                       false,
                                       false,
                                       false,
                                       false,
                                       true,
                                       0,
                                       true,
                                       false},
                             CycleCase{"WiFiConfirmed",
                                       Radio::wifi,
                                       true,
                                       true,
                                       {confirm},
                                       true,
                                       false,
                                       false,
                                       false,
                                       false,
                                       true,
                                       1,
                                       true,
                                       false},
                             CycleCase{"WiFiCancelled",
                                       Radio::wifi,
                                       true,
                                       true,
                                       {cancel},
                                       true,
                                       false,
                                       false,
                                       false,
                                       true,
                                       false,
                                       1,
                                       true,
                                       false},
                             CycleCase{"WiFiAlreadyOffNotAsked",
                                       Radio::wifi,
                                       true,
                                       true,
                                       {confirm},
                                       false,
                                       false,
                                       false,
                                       false,
                                       false,
                                       false,
                                       0,
                                       false,
                                       false},
                             CycleCase{"WiFiSettingOff",
                                       Radio::wifi,
                                       false,
                                       true,
                                       {confirm},
                                       true,
                                       false,
                                       false,
                                       false,
                                       true,
                                       false,
                                       0,
                                       true,
                                       false},
                             CycleCase{"WiFiFailedSwitchSetsNoFlag",
                                       Radio::wifi,
                                       true,
                                       false,
                                       {},
                                       true,
                                       false,
                                       true,
                                       false,
                                       true,
                                       false,
                                       0,
                                       true,
                                       false},
                             CycleCase{"WiFiAnsweredAfterPluggingIn",
                                       Radio::wifi,
                                       true,
                                       true,
                                       {confirm},
                                       true,
                                       false,
                                       false,
                                       true,
                                       true,
                                       false,
                                       1,
                                       true,
                                       false},
                             CycleCase{"BluetoothSwitchedOffAndBack",
                                       Radio::bluetooth,
                                       true,
                                       false,
                                       {},
                                       true,
                                       false,
                                       false,
                                       false,
                                       false,
                                       true,
                                       0,
                                       true,
                                       false},
                             CycleCase{"BluetoothConfirmed",
                                       Radio::bluetooth,
                                       true,
                                       true,
                                       {confirm},
                                       true,
                                       false,
                                       false,
                                       false,
                                       false,
                                       true,
                                       1,
                                       true,
                                       false},
                             CycleCase{"BluetoothCancelled",
                                       Radio::bluetooth,
                                       true,
                                       true,
                                       {cancel},
                                       true,
                                       false,
                                       false,
                                       false,
                                       true,
                                       false,
                                       1,
                                       true,
                                       false},
                             CycleCase{"BluetoothAlreadyOffStillAsked",
                                       Radio::bluetooth,
                                       true,
                                       true,
                                       {confirm},
                                       false,
                                       false,
                                       false,
                                       false,
                                       false,
                                       false,
                                       1,
                                       false,
                                       false},
                             CycleCase{"BluetoothEarlierFlagKept",
                                       Radio::bluetooth,
                                       true,
                                       false,
                                       {},
                                       false,
                                       true,
                                       false,
                                       false,
                                       false,
                                       true,
                                       0,
                                       true,
                                       false},
                             CycleCase{"BluetoothFailedSwitchSetsNoFlag",
                                       Radio::bluetooth,
                                       true,
                                       false,
                                       {},
                                       true,
                                       false,
                                       true,
                                       false,
                                       true,
                                       false,
                                       0,
                                       true,
                                       false},
                             CycleCase{"BluetoothAnsweredAfterPluggingIn",
                                       Radio::bluetooth,
                                       true,
                                       true,
                                       {confirm},
                                       true,
                                       false,
                                       false,
                                       true,
                                       true,
                                       false,
                                       1,
                                       true,
                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bluetooth and transparency are set to change without a question, so only a fresh look at the
// power source after the Wi-Fi answer can stop them. No later plug(true) follows that could undo a
// wrong switch and hide it.
TEST_F(SavePowerTest, PluggingInWhileTheWiFiQuestionIsOpenStopsTheRestOfThatUpdate) {
    h.setSetting("isTurnWiFiOff", true);
    h.setSetting("isAskTurnOffWiFi", true);
    h.setSetting("isTurnBluetoothOff", true);
    h.setSetting("isReduceTransparency", true);
    auto manager = makeManager();
    plug(true);
    h.alert.answers = {confirm};
    h.alert.whileOpen = [&] { h.read(BatteryState{.external = true}); };
    plug(false);
    EXPECT_TRUE(h.wifi.isPoweredOn());
    EXPECT_TRUE(h.bluetooth.isPoweredOn());
    EXPECT_FALSE(h.systemSettings.reduceTransparency());
    EXPECT_FALSE(flag("isAppDisableBluetooth"));
}

// The flag alone decides here: the Bluetooth setting is off and this manager has never seen
// battery power, yet its first update on external power brings the radio back.
TEST_F(SavePowerTest, StartOnExternalPowerRestoresWhatAnEarlierRunLeftOff) {
    h.defaults.set("isAppDisableBluetooth", true);
    h.bluetooth.setPowered(false);
    auto manager = makeManager();
    plug(true);
    EXPECT_TRUE(h.bluetooth.isPoweredOn());
    EXPECT_FALSE(flag("isAppDisableBluetooth"));
}

// The flag is the sole record that the app owes a switch back on. Clearing it after a failed
// attempt would leave the radio off with nothing to trigger another try.
TEST_F(SavePowerTest, FailedRestoreKeepsTheFlagForALaterChance) {
    auto manager = makeManager();
    h.setSetting("isTurnWiFiOff", true);
    plug(true);
    plug(false);
    ASSERT_FALSE(h.wifi.isPoweredOn());
    // Set once the switch-off has succeeded, so that it is the restore that fails.
    h.wifi.setFailSwitches(true);
    plug(true);
    EXPECT_FALSE(h.wifi.isPoweredOn());
    EXPECT_TRUE(flag("isAppDisableWiFi"));
}

// Here the first update is already on battery, and the switch-off follows from it. The restore
// then comes from the settings change, with no power update in between.
TEST_F(SavePowerTest, SwitchingTheSettingOffOnBatteryRestores) {
    h.setSetting("isTurnBluetoothOff", true);
    auto manager = makeManager();
    plug(false);
    ASSERT_FALSE(h.bluetooth.isPoweredOn());
    h.setSetting("isTurnBluetoothOff", false);
    h.settle();
    EXPECT_TRUE(h.bluetooth.isPoweredOn());
    EXPECT_FALSE(flag("isAppDisableBluetooth"));
}

TEST_F(SavePowerTest, APowerFlapWithinASecondKeepsTheClaim) {
    h.setSetting("isTurnWiFiOff", true);
    auto manager = makeManager();
    plug(true);
    plug(false);
    ASSERT_TRUE(flag("isAppDisableWiFi"));
    // Plugged in and out again before the switch back on has completed.
    h.read(BatteryState{.external = true});
    // Lets the queued jobs run without advancing the clock, so the completion of the switch back
    // on is still to come when the power goes again.
    h.queues.databaseSync([] {});
    h.read(BatteryState{.external = false});
    h.settle();
    EXPECT_FALSE(h.wifi.isPoweredOn());
    // The late completion of the switch back on must not clear the flag after the second
    // unplugging. If it did, the plug(true) below would find nothing to restore and Wi-Fi would
    // stay off.
    EXPECT_TRUE(flag("isAppDisableWiFi"));
    plug(true);
    EXPECT_TRUE(h.wifi.isPoweredOn());
    EXPECT_FALSE(flag("isAppDisableWiFi"));
}

// When the setting is turned off, Wi-Fi is still on and the switch-off is only waiting in the
// queue. A restore that judged by the current state would do nothing, and the waiting job would
// then leave the radio off.
TEST_F(SavePowerTest, ARestoreAskedBeforeTheSwitchOffHasRunStillSwitchesBack) {
    h.setSetting("isTurnWiFiOff", true);
    std::latch release(1);
    auto manager = unplugWithQueueHeld(release);
    h.setSetting("isTurnWiFiOff", false);
    // Must precede settle(), which waits for the database queue that this latch is holding.
    release.count_down();
    h.settle();
    h.center.removeObserver(this);
    EXPECT_TRUE(h.wifi.isPoweredOn());
    EXPECT_FALSE(flag("isAppDisableWiFi"));
}

// The user turns Wi-Fi on by hand while on battery, and the setting is then written with the value
// it already has. That must not count as a new reason to switch the radio off.
TEST_F(SavePowerTest, ASettingsChangeThatLeavesAllAsSavedDoesNothing) {
    h.setSetting("isTurnWiFiOff", true);
    auto manager = makeManager();
    plug(false);
    h.wifi.setPowered(true);
    // The count reveals a needless off-and-on pair, which the final radio state would not show.
    const int before = h.wifi.switchRequests();
    h.setSetting("isTurnWiFiOff", true);
    h.settle();
    EXPECT_EQ(h.wifi.switchRequests(), before);
    EXPECT_TRUE(h.wifi.isPoweredOn());
}

// The single read fails, so the manager has no power state to go by. Turning the setting off and
// on again would otherwise restore and then switch off; a request count of zero rules out both.
TEST_F(SavePowerTest, NothingHappensBeforeTheExternalPowerStateIsKnown) {
    h.setSetting("isTurnWiFiOff", true);
    auto manager = makeManager();
    h.power.failReads(1);
    h.battery.readPowerSources();
    h.pump();
    h.setSetting("isTurnWiFiOff", false);
    h.setSetting("isTurnWiFiOff", true);
    h.settle();
    EXPECT_TRUE(h.wifi.isPoweredOn());
    EXPECT_EQ(h.wifi.switchRequests(), 0);
}

TEST_F(SavePowerTest, QuittingOnBatteryRestoresBeforeReturningWithoutTheMainQueue) {
    h.setSetting("isTurnWiFiOff", true);
    h.setSetting("isTurnBluetoothOff", true);
    auto manager = makeManager();
    plug(false);
    // These two stop the test if the radios are still on, as the checks after the restore would
    // then pass without any restore.
    ASSERT_FALSE(h.wifi.isPoweredOn());
    ASSERT_FALSE(h.bluetooth.isPoweredOn());

    // No event processing and no clock advance from here: the main queue is blocked at quit.
    expectBothRadiosRestoredAtQuit(*manager);
}

// The radios are off but the manager has not heard that its switches succeeded. The restore at
// quit therefore has to cover switches still under way, not just those whose completion has
// arrived.
TEST_F(SavePowerTest, QuittingRightAfterASwitchOffStillRestoresIt) {
    h.setSetting("isTurnWiFiOff", true);
    h.setSetting("isTurnBluetoothOff", true);
    auto manager = makeManager();
    plug(true);
    // Unplugged, and the switches have run, but their completions have not come yet.
    h.read(BatteryState{.external = false});
    // The Wi-Fi state is read on the radio queue and answered on the main thread.
    h.queues.databaseSync([] {});
    PowerSavingHarness::pump();
    // The pump delivers the Wi-Fi state, after which the switch-off can be queued; this second
    // wait lets it run. The clock stays put, so no completion arrives.
    h.queues.databaseSync([] {});
    ASSERT_FALSE(h.wifi.isPoweredOn());
    ASSERT_FALSE(h.bluetooth.isPoweredOn());

    expectBothRadiosRestoredAtQuit(*manager);
}

// The restore cannot finish within 20 ms because the switch-off itself is stuck behind the held
// job, so it reports false. Its work stays queued all the same and runs after the switch-off once
// the latch opens.
TEST_F(SavePowerTest, QuittingBeforeASwitchOffHasRunStillRestoresIt) {
    h.setSetting("isTurnWiFiOff", true);
    std::latch release(1);
    auto manager = unplugWithQueueHeld(release);
    EXPECT_FALSE(manager->restoreSavedStates(std::chrono::milliseconds(20)));
    release.count_down();
    // Waits for the queue alone, with no event processing, so the switch back on and the clearing
    // of the flag must both happen without the main queue.
    h.queues.databaseSync([] {});
    h.center.removeObserver(this);
    EXPECT_TRUE(h.wifi.isPoweredOn());
    EXPECT_FALSE(flag("isAppDisableWiFi"));
}

// Unlike the test before, the switch-off is complete here and just the restore is held up. Giving
// up the wait does not cancel it: Wi-Fi still comes on after the release.
TEST_F(SavePowerTest, TheRestoreAtQuitWaitsOnlyWithinItsBound) {
    h.setSetting("isTurnWiFiOff", true);
    auto manager = makeManager();
    plug(false);
    std::latch release(1);
    h.queues.databaseAsync([&] { release.wait(); }); // a job that hangs
    // A check that does not end the test on failure. Returning here would skip the release, and
    // the harness would then wait forever for the hanging job as it settles in its destructor.
    EXPECT_FALSE(manager->restoreSavedStates(std::chrono::milliseconds(20)));
    release.count_down();
    h.settle();
    EXPECT_TRUE(h.wifi.isPoweredOn());
}

// Wi-Fi is off on two accounts, power saving and flight mode, while Bluetooth is off through
// flight mode alone. Plugging in ends the first account, but the flag stays set so that the end of
// flight mode can complete the restore.
TEST_F(SavePowerTest, FlightModeHoldsTheRadiosAndTheRestoreWaitsForItsEnd) {
    h.setSetting("isTurnWiFiOff", true);
    auto manager = makeManager();
    plug(false);
    ASSERT_FALSE(h.wifi.isPoweredOn());
    FlightModeManager& flight = manager->flightModeManager();
    flight.setFlightMode(true);
    h.settle();
    ASSERT_FALSE(h.bluetooth.isPoweredOn());

    plug(true);
    EXPECT_FALSE(h.wifi.isPoweredOn()) << "switched on in flight mode";
    EXPECT_TRUE(flag("isAppDisableWiFi"));
    // Returns true although Wi-Fi stays off, so a true result does not mean that the radios are
    // on.
    EXPECT_TRUE(manager->restoreSavedStates());
    EXPECT_FALSE(h.wifi.isPoweredOn()) << "switched on in flight mode at quit";

    flight.setFlightMode(false);
    h.settle();
    EXPECT_TRUE(h.wifi.isPoweredOn());
    EXPECT_TRUE(h.bluetooth.isPoweredOn());
    EXPECT_FALSE(flag("isAppDisableWiFi"));
}

// With nobody to put the question to, the manager must treat it as not confirmed and leave the
// radio alone.
TEST_F(SavePowerTest, WithoutAnAlertNothingThatAsksIsSwitched) {
    h.setSetting("isTurnWiFiOff", true);
    h.setSetting("isAskTurnOffWiFi", true);
    auto manager = makeManager();
    manager->setConfirmationAlert(nullptr);
    plug(true);
    plug(false);
    EXPECT_TRUE(h.wifi.isPoweredOn());
}

// One row: the state of the system and what the app may do with it, then the expected setting and
// flag on battery, and the expected setting after plugging in.
struct TransparencyCase {
    const char* name;
    bool available;
    bool trusted;
    bool systemOn;
    bool toggleFails;
    // On battery:
    bool systemOnBattery;
    bool flagOnBattery;
    // Plugged in again:
    bool systemPlugged;
};

class ReduceTransparencyModeTest : public SavePowerTest,
                                   public ::testing::WithParamInterface<TransparencyCase> {};

// The counterpart of the radio cycle for a system setting that can merely be toggled. The flag
// records that the app made the change, and it must be clear at the end in every row.
TEST_P(ReduceTransparencyModeTest, OnBatteryThenPlugged) {
    const TransparencyCase& c = GetParam();
    h.systemSettings.setHasReduceTransparency(c.available);
    h.systemSettings.setReduceTransparency(c.systemOn);
    h.systemSettings.setToggleFails(c.toggleFails);
    h.accessibility.setTrusted(c.trusted);
    h.setSetting("isReduceTransparency", true);
    auto manager = makeManager();
    plug(true);
    plug(false);
    EXPECT_EQ(h.systemSettings.reduceTransparency(), c.systemOnBattery);
    EXPECT_EQ(flag("isReduceTransparencyToggle"), c.flagOnBattery);
    plug(true);
    EXPECT_EQ(h.systemSettings.reduceTransparency(), c.systemPlugged);
    EXPECT_FALSE(flag("isReduceTransparencyToggle"));
}

// AlreadyOnIsLeftOn starts with the setting on: on battery it stays on with the flag clear, and
// plugging in leaves it on, since the app did not turn it on. FailedScriptClaimsNothing needs the
// clear flag as well: with a false claim, plugging in would toggle a setting that had never
// changed. TurnedOnAndBack is the row that goes off, on, off, with the flag set in between.
INSTANTIATE_TEST_SUITE_P(
    Table, ReduceTransparencyModeTest,
    ::testing::Values(
        TransparencyCase{"TurnedOnAndBack", true, true, false, false, true, true, false},
        TransparencyCase{"AlreadyOnIsLeftOn", true, true, true, false, true, false, true},
        TransparencyCase{"UntrustedChangesNothing", true, false, false, false, false, false, false},
        TransparencyCase{"UnavailableChangesNothing", false, true, false, false, false, false, false},
        TransparencyCase{"FailedScriptClaimsNothing", true, true, false, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
