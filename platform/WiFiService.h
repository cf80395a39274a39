#pragma once
// Wi-Fi radio power. Calls block and are safe from any thread: radio switches run on the serial
// database queue so that they never overlap.

#include "foundation/Localization.h"

#include <QString>

class WiFiService {
public:
    virtual ~WiFiService() = default;

    // False when the machine has no Wi-Fi interface.
    virtual bool hasInterface() = 0;
    // The interface's power; false without an interface.
    virtual bool isPoweredOn() = 0;
    // Asks for the power state; false when the request failed or there is no interface.
    virtual bool setPower(bool on) = 0;
    // Why the radio cannot be switched here, for the user; empty when it can.
    virtual QString unavailableReason() {
        return hasInterface() ? QString() : Localization::text("Radio.NoWiFiDevice");
    }
};
