// Flight mode and the radio toggles over the sim radios.

#include "powersaving/FlightModeManager.h"

#include "PowerSavingHarness.h"

#include <gtest/gtest.h>

namespace {

// Drives a FlightModeManager over the simulated radios, with queues and clock that move only when
// a test pumps, advances or settles the harness. Tests can therefore look at the state right after
// a call and again once the delayed work is done. Every didUpdateNotification adds its sender to
// posts, which lets a test check both the number of posts and their origin.
class FlightModeTest : public ::testing::Test {
protected:
    FlightModeTest()
        : flight(h.wifi, h.bluetooth, h.defaults, h.center, h.queues) {
        h.center.addObserver(this, FlightModeManager::didUpdateNotification,
                             [this](const Notification& n) { posts << n.sender; });
    }
    // Runs before any member is destroyed, so the center is still alive here and cannot call back
    // into a dead posts list.
    ~FlightModeTest() override { h.center.removeObserver(this); }

    // Declared before flight, which is built from its radios, defaults, center and queues and must
    // be destroyed first.
    PowerSavingHarness h;
    FlightModeManager flight;
    QList<const void*> posts;
};

struct FlightCase {
    const char* name;
    bool wifiOn;
    bool bluetoothOn;
    bool wifiHasInterface;
};

class FlightModeEntryExitTest : public FlightModeTest, public ::testing::WithParamInterface<FlightCase> {};

// The disable flags record which radios flight mode itself turned off, and leaving restores only
// those. With BluetoothAlreadyOff, Wi-Fi is claimed and comes back, while Bluetooth is not claimed
// and stays off.
TEST_P(FlightModeEntryExitTest, EntersWithBothOffAndRestoresOnlyWhatItSwitched) {
    const FlightCase& c = GetParam();
    h.wifi.setHasInterface(c.wifiHasInterface);
    h.wifi.setPowered(c.wifiOn);
    h.bluetooth.setPowered(c.bluetoothOn);
    // Read back from the radio instead of taken from c.wifiOn, because the two may differ when
    // there is no interface.
    const bool wifiWasOn = h.wifi.isPoweredOn();

    flight.setFlightMode(true);
    // The mode flips at once, while the radios are checked only after settle().
    EXPECT_TRUE(flight.isFlightMode());
    h.settle();
    EXPECT_FALSE(h.wifi.isPoweredOn());
    EXPECT_FALSE(h.bluetooth.isPoweredOn());
    EXPECT_EQ(flight.isFlightModeDisableWifi(), wifiWasOn);
    EXPECT_EQ(flight.isFlightModeDisableBluetooth(), c.bluetoothOn);

    flight.setFlightMode(false);
    EXPECT_FALSE(flight.isFlightMode());
    h.settle();
    EXPECT_EQ(h.wifi.isPoweredOn(), wifiWasOn);
    EXPECT_EQ(h.bluetooth.isPoweredOn(), c.bluetoothOn);
    EXPECT_FALSE(flight.isFlightModeDisableWifi());
    EXPECT_FALSE(flight.isFlightModeDisableBluetooth());
    // One post for entering and one for leaving, even when both radios were already off.
    EXPECT_EQ(posts, (QList<const void*>{&flight, &flight}));
}

INSTANTIATE_TEST_SUITE_P(Table, FlightModeEntryExitTest,
                         ::testing::Values(FlightCase{"BothOn", true, true, true},
                                           FlightCase{"BluetoothAlreadyOff", true, false, true},
                                           FlightCase{"WiFiAlreadyOff", false, true, true},
                                           FlightCase{"BothAlreadyOff", false, false, true},
                                           FlightCase{"NoWiFiInterface", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlightModeTest, AFailedSwitchReportsNoChange) {
    h.wifi.setFailSwitches(true);
    std::optional<bool> changed;
    h.queues.databaseAsync(
        [&] { flight.setWiFiPower(false, FlightModeManager::Completion([&](bool c) { changed = c; })); });
    // The completion writes to a local by reference, so it has to run before the test returns.
    h.settle();
    ASSERT_TRUE(changed.has_value());
    EXPECT_FALSE(*changed);
    EXPECT_TRUE(h.wifi.isPoweredOn());
}

TEST_F(FlightModeTest, CompletionComesASecondAfterASwitchAndAtOnceWithoutOne) {
    std::optional<bool> changed;
    auto record = FlightModeManager::Completion([&](bool c) { changed = c; });
    h.queues.databaseSync([&] { flight.setBluetoothPower(false, record); });
    h.pump();
    // The switch was made, but its completion waits on the clock, so pumping alone does not
    // deliver it.
    EXPECT_FALSE(changed.has_value());
    h.clock.advance(FlightModeManager::settleSeconds);
    h.pump();
    EXPECT_EQ(changed, std::optional<bool>(true));

    changed.reset();
    // Bluetooth is already off, so nothing switches and false arrives without advancing the clock.
    // An empty optional would not equal false, so the check also proves that the callback ran.
    h.queues.databaseSync([&] { flight.setBluetoothPower(false, record); });
    h.pump();
    EXPECT_EQ(changed, std::optional<bool>(false));
}

TEST_F(FlightModeTest, ToggleInFlightModeEndsItsClaimOnThatRadio) {
    flight.setFlightMode(true);
    h.settle();
    ASSERT_TRUE(flight.isFlightModeDisableWifi());
    flight.toggleWiFi();
    h.settle();
    EXPECT_TRUE(h.wifi.isPoweredOn());
    EXPECT_FALSE(flight.isFlightModeDisableWifi());
    // Wi-Fi is now off by the user's choice and no longer claimed, so leaving flight mode must not
    // turn it on. Bluetooth was not toggled and is restored.
    flight.toggleWiFi();
    h.settle();
    ASSERT_FALSE(h.wifi.isPoweredOn());

    flight.setFlightMode(false);
    h.settle();
    EXPECT_FALSE(h.wifi.isPoweredOn());
    EXPECT_TRUE(h.bluetooth.isPoweredOn());
}

TEST_F(FlightModeTest, ToggleEndsThePowerSavingClaim) {
    h.defaults.set("isAppDisableBluetooth", true);
    h.bluetooth.setPowered(false);
    std::optional<bool> changed;
    flight.toggleBluetooth([&](bool c) { changed = c; });
    // Checked before settle(): the claim is dropped within the call, not when the switch
    // completes.
    EXPECT_FALSE(h.defaults.boolForKey("isAppDisableBluetooth"));
    h.settle();
    EXPECT_TRUE(h.bluetooth.isPoweredOn());
    EXPECT_EQ(changed, std::optional<bool>(true));
    EXPECT_FALSE(flight.isBluetoothStateChanging());
}

TEST_F(FlightModeTest, ASecondPressWhileSwitchingDoesNothing) {
    int completions = 0;
    flight.toggleWiFi([&](bool) { ++completions; });
    EXPECT_TRUE(flight.isWifiStateChanging());
    // The first press sets the changing flag synchronously, so this one is dropped together with
    // its completion: one callback, one request.
    flight.toggleWiFi([&](bool) { ++completions; });
    h.settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(h.wifi.switchRequests(), 1);
    EXPECT_FALSE(h.wifi.isPoweredOn());
}

TEST_F(FlightModeTest, FinishStateChangeClearsTheFlagThenCompletes) {
    flight.setFlightModeStateChanging(true);
    // Starts true so that the test fails if the callback never runs, or runs before the flag is
    // cleared.
    bool flagDuringCompletion = true;
    flight.finishStateChange([&] { flagDuringCompletion = flight.isFlightModeStateChanging(); });
    EXPECT_FALSE(flagDuringCompletion);
}

} // namespace
