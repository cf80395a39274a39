#include "platform/sim/SimBluetoothService.h"

bool SimBluetoothService::hasAdapter() {
    return isPresent();
}

bool SimBluetoothService::isPoweredOn() {
    return isPresentAndOn();
}

bool SimBluetoothService::setPoweredOn(bool on) {
    return requestPower(on);
}

void SimBluetoothService::setHasAdapter(bool has) {
    setPresent(has);
}
