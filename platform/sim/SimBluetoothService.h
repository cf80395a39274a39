#pragma once
// A scriptable Bluetooth radio: on, with an adapter, until a test says otherwise.

#include "platform/BluetoothService.h"

#include <mutex>

class SimBluetoothService : public BluetoothService {
public:
    bool hasAdapter() override;
    bool isPoweredOn() override;
    bool setPoweredOn(bool on) override;

    void setHasAdapter(bool has);
    void setPowered(bool on);
    // Switch requests fail (and change nothing) while set.
    void setFailSwitches(bool fail);
    int switchRequests() const;

private:
    mutable std::mutex m_mutex;
    bool m_hasAdapter = true;
    bool m_powered = true;
    bool m_fail = false;
    int m_requests = 0;
};
