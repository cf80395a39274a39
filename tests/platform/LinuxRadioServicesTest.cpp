// Wi-Fi through NetworkManager and Bluetooth through BlueZ, against python3-dbusmock on a private bus.

#include "platform/linux/LinuxBluetoothService.h"
#include "platform/linux/LinuxWiFiService.h"
#include "support/PrivateBus.h"

#include <QDBusVariant>
#include <gtest/gtest.h>

namespace {

// NetworkManager uses the same text for its service and its interface. They are kept apart here
// because a D-Bus call takes them as separate arguments.
const QString nmService = "org.freedesktop.NetworkManager";
const QString nmPath = "/org/freedesktop/NetworkManager";
const QString nmInterface = "org.freedesktop.NetworkManager";

// Asks the mock directly, past the service under test, so it shows whether a switch really reached
// NetworkManager. Properties.Get wraps its value in a variant, hence the two steps to unpack it. A
// failed call also reads as false.
bool wirelessEnabled(PrivateBus& bus) {
    const QDBusMessage reply = bus.call(nmService, nmPath, "org.freedesktop.DBus.Properties", "Get",
                                        {nmInterface, "WirelessEnabled"});
    return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

// The same direct look for Bluetooth, at the adapter object with the given path.
bool adapterPowered(PrivateBus& bus, const QString& path) {
    const QDBusMessage reply = bus.call("org.bluez", path, "org.freedesktop.DBus.Properties", "Get",
                                        {"org.bluez.Adapter1", "Powered"});
    return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

// expectedEnabledAfter is what the bus holds, expectedPoweredAfter what the service says. They
// differ without a device: in NoDeviceDoesNothing the property stays true while the service reads
// off.
struct WiFiCase {
    const char* name;
    const char* device; // "", "wifi" or "ethernet"
    bool enabledAtStart;
    bool wanted;
    bool expectedInterface;
    bool expectedResult;
    bool expectedEnabledAfter;
    bool expectedPoweredAfter;
};

class LinuxWiFiServiceTest : public ::testing::TestWithParam<WiFiCase> {};

TEST_P(LinuxWiFiServiceTest, SwitchesWirelessEnabledOnlyWithAWiFiDevice) {
    const WiFiCase& c = GetParam();
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(
        bus.startTemplate("networkmanager", nmService,
                          QString(R"({"WirelessEnabled": %1})").arg(c.enabledAtStart ? "true" : "false")));
    const QString mock = "org.freedesktop.DBus.Mock";
    // Devices are added before the service is created. An empty device name leaves the mock with
    // none.
    if (QString(c.device) == "wifi") {
        ASSERT_EQ(bus.call(nmService, nmPath, mock, "AddWiFiDevice", {"mock_wlan0", "wlan0", 100}).type(),
                  QDBusMessage::ReplyMessage);
    }
    if (QString(c.device) == "ethernet") {
        ASSERT_EQ(bus.call(nmService, nmPath, mock, "AddEthernetDevice", {"mock_eth0", "eth0", 100}).type(),
                  QDBusMessage::ReplyMessage);
    }

    LinuxWiFiService wifi(bus.connect("wifi"));
    EXPECT_EQ(wifi.hasInterface(), c.expectedInterface);
    EXPECT_EQ(wifi.unavailableReason(), c.expectedInterface ? QString() : "No Wi-Fi device was found");
    // Reading on takes both a Wi-Fi device and the enabled property; the property alone isn't
    // enough.
    EXPECT_EQ(wifi.isPoweredOn(), c.expectedInterface && c.enabledAtStart);
    EXPECT_EQ(wifi.setPower(c.wanted), c.expectedResult);
    EXPECT_EQ(wirelessEnabled(bus), c.expectedEnabledAfter);
    EXPECT_EQ(wifi.isPoweredOn(), c.expectedPoweredAfter);
}

// Each row asks for the opposite of its starting state, so a write that shouldn't happen would
// show. EthernetOnlyDoesNothing, for example, starts off and asks for on, and the property must
// still be false afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinuxWiFiServiceTest,
    ::testing::Values(WiFiCase{"OffWithDevice", "wifi", true, false, true, true, false, false},
                      WiFiCase{"OnWithDevice", "wifi", false, true, true, true, true, true},
                      WiFiCase{"NoDeviceDoesNothing", "", true, false, false, false, true, false},
                      WiFiCase{"EthernetOnlyDoesNothing", "ethernet", false, true, false, false, false,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// The bus runs but nobody owns the NetworkManager name. The reason given must differ from the one
// for a machine that merely has no Wi-Fi device.
TEST(LinuxWiFiService, UnreachableServiceReadsOffAndFails) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    LinuxWiFiService wifi(bus.connect("wifi"));
    EXPECT_FALSE(wifi.hasInterface());
    EXPECT_FALSE(wifi.isPoweredOn());
    EXPECT_FALSE(wifi.setPower(true));
    EXPECT_EQ(wifi.unavailableReason(), "Wi-Fi needs NetworkManager, which is not running");
}

// Again a bus without the service: a missing BlueZ is reported as such, not as a missing adapter.
TEST(LinuxBluetoothService, WithoutBlueZItSaysSo) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    LinuxBluetoothService bluetooth(bus.connect("bluetooth"));
    EXPECT_FALSE(bluetooth.hasAdapter());
    EXPECT_EQ(bluetooth.unavailableReason(), "Bluetooth needs BlueZ (bluetoothd), which is not running");
}

TEST(LinuxBluetoothService, SwitchesTheAdaptersPoweredProperty) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.startTemplate("bluez5", "org.bluez"));
    // Created while there is no adapter yet. The same object has to notice the one added further
    // down, so the first answer can't be kept for good.
    LinuxBluetoothService bluetooth(bus.connect("bluetooth"));

    // Without an adapter it reads off and switching does nothing.
    EXPECT_FALSE(bluetooth.hasAdapter());
    EXPECT_FALSE(bluetooth.isPoweredOn());
    EXPECT_FALSE(bluetooth.setPoweredOn(true));
    EXPECT_EQ(bluetooth.unavailableReason(), "No Bluetooth adapter was found");

    // The name hci0 becomes the last part of the object path /org/bluez/hci0 that is read below.
    // The mock's adapter starts powered.
    ASSERT_EQ(bus.call("org.bluez", "/org/bluez", "org.bluez.Mock", "AddAdapter", {"hci0", "laptop"}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_TRUE(bluetooth.hasAdapter());
    EXPECT_TRUE(bluetooth.isPoweredOn());
    EXPECT_EQ(bluetooth.unavailableReason(), QString());

    // Off comes first because the adapter is on, so both switches change something. Each is
    // checked twice, on the bus and through the service.
    EXPECT_TRUE(bluetooth.setPoweredOn(false));
    EXPECT_FALSE(adapterPowered(bus, "/org/bluez/hci0"));
    EXPECT_FALSE(bluetooth.isPoweredOn());

    EXPECT_TRUE(bluetooth.setPoweredOn(true));
    EXPECT_TRUE(adapterPowered(bus, "/org/bluez/hci0"));
    EXPECT_TRUE(bluetooth.isPoweredOn());
}

} // namespace
