#pragma once
// A scriptable Bluetooth radio: on, with an adapter, until a test says otherwise.

#include "platform/BluetoothService.h"
#include "platform/sim/SimRadio.h"

class SimBluetoothService : public BluetoothService, public SimRadio {
public:
    bool hasAdapter() override;
    bool isPoweredOn() override;
    bool setPoweredOn(bool on) override;

    void setHasAdapter(bool has);
};
