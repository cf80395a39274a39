#pragma once
// A scriptable Wi-Fi radio: on, with an interface, until a test says otherwise.

#include "platform/WiFiService.h"
#include "platform/sim/SimRadio.h"

class SimWiFiService : public WiFiService, public SimRadio {
public:
    bool hasInterface() override;
    bool isPoweredOn() override;
    bool setPower(bool on) override;

    void setHasInterface(bool has);
};
