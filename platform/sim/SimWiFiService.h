#pragma once
// A scriptable Wi-Fi radio: on, with an interface, until a test says otherwise.

#include "platform/WiFiService.h"

#include <mutex>

class SimWiFiService : public WiFiService {
public:
    bool hasInterface() override;
    bool isPoweredOn() override;
    bool setPower(bool on) override;

    void setHasInterface(bool has);
    void setPowered(bool on);
    // Switch requests fail (and change nothing) while set.
    void setFailSwitches(bool fail);
    int switchRequests() const;

private:
    mutable std::mutex m_mutex;
    bool m_hasInterface = true;
    bool m_powered = true;
    bool m_fail = false;
    int m_requests = 0;
};
