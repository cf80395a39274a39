#include "platform/sim/SimBluetoothService.h"

bool SimBluetoothService::hasAdapter() {
    std::lock_guard lock(m_mutex);
    return m_hasAdapter;
}

bool SimBluetoothService::isPoweredOn() {
    std::lock_guard lock(m_mutex);
    return m_hasAdapter && m_powered;
}

bool SimBluetoothService::setPoweredOn(bool on) {
    std::lock_guard lock(m_mutex);
    ++m_requests;
    if (!m_hasAdapter || m_fail)
        return false;
    m_powered = on;
    return true;
}

void SimBluetoothService::setHasAdapter(bool has) {
    std::lock_guard lock(m_mutex);
    m_hasAdapter = has;
}

void SimBluetoothService::setPowered(bool on) {
    std::lock_guard lock(m_mutex);
    m_powered = on;
}

void SimBluetoothService::setFailSwitches(bool fail) {
    std::lock_guard lock(m_mutex);
    m_fail = fail;
}

int SimBluetoothService::switchRequests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}
