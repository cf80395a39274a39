#pragma once
// Bluetooth power through BlueZ on the system bus: the "Powered" property of the first
// org.bluez.Adapter1 object (by path), found afresh at each call so adapters may come and go.

#include "platform/BluetoothService.h"
#include "platform/linux/DBusProperties.h"

#include <optional>

class LinuxBluetoothService : public BluetoothService {
public:
    explicit LinuxBluetoothService(QDBusConnection bus = QDBusConnection::systemBus());

    bool hasAdapter() override;
    bool isPoweredOn() override;
    bool setPoweredOn(bool on) override;
    // Names BlueZ when it is not running.
    QString unavailableReason() override;

private:
    std::optional<QString> adapterPath();

    DBusProperties m_bluez;
};
