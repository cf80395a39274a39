#pragma once
// Bluetooth radio power. Calls block and are safe from any thread: radio switches run on the
// serial database queue so that they never overlap.

#include "foundation/Localization.h"

#include <QString>

class BluetoothService {
public:
    virtual ~BluetoothService() = default;

    // False when the machine has no Bluetooth adapter.
    virtual bool hasAdapter() = 0;
    // The adapter's power; false without an adapter.
    virtual bool isPoweredOn() = 0;
    // Asks for the power state; false when the request failed or there is no adapter.
    virtual bool setPoweredOn(bool on) = 0;
    // Why the radio cannot be switched here, for the user; empty when it can.
    virtual QString unavailableReason() {
        return hasAdapter() ? QString() : Localization::text("Radio.NoBluetoothAdapter");
    }
};
