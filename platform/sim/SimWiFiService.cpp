#include "platform/sim/SimWiFiService.h"

bool SimWiFiService::hasInterface() {
    std::lock_guard lock(m_mutex);
    return m_hasInterface;
}

bool SimWiFiService::isPoweredOn() {
    std::lock_guard lock(m_mutex);
    return m_hasInterface && m_powered;
}

bool SimWiFiService::setPower(bool on) {
    std::lock_guard lock(m_mutex);
    ++m_requests;
    if (!m_hasInterface || m_fail)
        return false;
    m_powered = on;
    return true;
}

void SimWiFiService::setHasInterface(bool has) {
    std::lock_guard lock(m_mutex);
    m_hasInterface = has;
}

void SimWiFiService::setPowered(bool on) {
    std::lock_guard lock(m_mutex);
    m_powered = on;
}

void SimWiFiService::setFailSwitches(bool fail) {
    std::lock_guard lock(m_mutex);
    m_fail = fail;
}

int SimWiFiService::switchRequests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}
