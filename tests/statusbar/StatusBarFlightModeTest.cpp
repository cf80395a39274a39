// The drop-down window's radio panel over the real flight-mode manager and the sim radios.

#include "statusbar/StatusBarFlightMode.h"

#include "powersaving/FlightModeManager.h"
#include "powersaving/PowerSavingHarness.h"
#include "windows/FlightModeManagerControls.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class StatusBarFlightModeTest : public ::testing::Test {
protected:
    StatusBarFlightModeTest()
        : flight(h.wifi, h.bluetooth, h.defaults, h.center, h.queues)
        , controls(flight)
        , panel(controls, h.queues) {
        h.center.addObserver(this, FlightModeManager::didUpdateNotification,
                             [this](const Notification&) { ++posts; });
    }
    ~StatusBarFlightModeTest() override { h.center.removeObserver(this); }

    QStringList images() {
        return {panel.imageName(panel.wifiStateButton()), panel.imageName(panel.bluetoothStateButton()),
                panel.imageName(panel.flightModeStateButton())};
    }
    // The radios answer on the radio queue; settling brings their answers to the buttons.
    void refresh() {
        panel.updateBluetoothButton();
        panel.updateWifiButton();
        panel.updateFlightModeButton();
        h.settle();
    }

    PowerSavingHarness h;
    FlightModeManager flight;
    FlightModeManagerControls controls;
    StatusBarFlightMode panel;
    int posts = 0;
};

TEST_F(StatusBarFlightModeTest, ButtonsShowTheRadios) {
    struct Case {
        bool wifi;
        bool bluetooth;
        QStringList images;
    };
    for (const Case& c : {Case{true, true, {"WifiEnabled", "BluetoothEnabled", "FlightModeDisabled"}},
                          Case{false, true, {"WifiDisabled", "BluetoothEnabled", "FlightModeDisabled"}},
                          Case{true, false, {"WifiEnabled", "BluetoothDisabled", "FlightModeDisabled"}}}) {
        h.wifi.setPowered(c.wifi);
        h.bluetooth.setPowered(c.bluetooth);
        refresh();
        EXPECT_EQ(images(), c.images);
        for (QToolButton* button : {panel.wifiStateButton(), panel.bluetoothStateButton()})
            EXPECT_FALSE(button->icon().pixmap(40, 40).isNull());
    }
}

TEST_F(StatusBarFlightModeTest, RadiosThatCannotBeSwitchedAreDisabledAndSayWhy) {
    refresh();
    EXPECT_TRUE(panel.wifiStateButton()->isEnabled());
    EXPECT_TRUE(panel.bluetoothStateButton()->isEnabled());
    EXPECT_TRUE(panel.wifiStateButton()->toolTip().isEmpty());

    h.wifi.setHasInterface(false);
    h.bluetooth.setHasAdapter(false);
    refresh();
    EXPECT_FALSE(panel.wifiStateButton()->isEnabled());
    EXPECT_EQ(panel.wifiStateButton()->toolTip(), "No Wi-Fi device was found");
    EXPECT_FALSE(panel.bluetoothStateButton()->isEnabled());
    EXPECT_EQ(panel.bluetoothStateButton()->toolTip(), "No Bluetooth adapter was found");
    EXPECT_TRUE(panel.flightModeStateButton()->isEnabled());

    h.wifi.setHasInterface(true);
    refresh();
    EXPECT_TRUE(panel.wifiStateButton()->isEnabled());
    EXPECT_TRUE(panel.wifiStateButton()->toolTip().isEmpty());
}

TEST_F(StatusBarFlightModeTest, FlightModeButtonIsIgnoredWhileAChangeRuns) {
    panel.flightModeStateButton()->click();
    EXPECT_TRUE(flight.isFlightMode());
    EXPECT_TRUE(flight.isFlightModeStateChanging());
    EXPECT_EQ(posts, 1);

    h.clock.advance(0.5);
    h.pump();
    panel.flightModeStateButton()->click();
    EXPECT_TRUE(flight.isFlightMode()) << "a second press within the second does nothing";
    EXPECT_EQ(posts, 1);

    h.settle();
    EXPECT_FALSE(flight.isFlightModeStateChanging());
    EXPECT_EQ(images(), (QStringList{"WifiDisabled", "BluetoothDisabled", "FlightModeEnabled"}));

    panel.flightModeStateButton()->click();
    EXPECT_FALSE(flight.isFlightMode());
    EXPECT_EQ(posts, 2);
    h.settle();
    EXPECT_EQ(images(), (QStringList{"WifiEnabled", "BluetoothEnabled", "FlightModeDisabled"}));
}

TEST_F(StatusBarFlightModeTest, RadioButtonsToggleTheirRadioAndRefreshTheirImage) {
    refresh();
    panel.wifiStateButton()->click();
    h.settle();
    EXPECT_FALSE(h.wifi.isPoweredOn());
    EXPECT_EQ(images(), (QStringList{"WifiDisabled", "BluetoothEnabled", "FlightModeDisabled"}));

    panel.bluetoothStateButton()->click();
    panel.bluetoothStateButton()->click();
    h.settle();
    EXPECT_FALSE(h.bluetooth.isPoweredOn()) << "the second press came while the first switch ran";
    EXPECT_EQ(images(), (QStringList{"WifiDisabled", "BluetoothDisabled", "FlightModeDisabled"}));
}

TEST_F(StatusBarFlightModeTest, ChangeOutlivingThePanelStillEnds) {
    auto gone = std::make_unique<StatusBarFlightMode>(controls, h.queues);
    gone->flightModeStateChange();
    gone.reset();
    h.settle();
    EXPECT_FALSE(flight.isFlightModeStateChanging());
}

} // namespace
