#pragma once
// Wi-Fi power through NetworkManager's "WirelessEnabled" switch on the system bus. Wi-Fi counts
// as an interface only when NetworkManager has a Wi-Fi device: without one it reads as off and
// switching does nothing.

#include "platform/WiFiService.h"
#include "platform/linux/DBusProperties.h"

class LinuxWiFiService : public WiFiService {
public:
    explicit LinuxWiFiService(QDBusConnection bus = QDBusConnection::systemBus());

    bool hasInterface() override;
    bool isPoweredOn() override;
    bool setPower(bool on) override;
    // Names NetworkManager when it is not running.
    QString unavailableReason() override;

private:
    DBusProperties m_nm;
};
