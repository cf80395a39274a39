#include "platform/sim/SimRadio.h"

void SimRadio::setPowered(bool on) {
    std::lock_guard lock(m_mutex);
    m_powered = on;
}

void SimRadio::setFailSwitches(bool fail) {
    std::lock_guard lock(m_mutex);
    m_fail = fail;
}

int SimRadio::switchRequests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool SimRadio::isPresent() const {
    std::lock_guard lock(m_mutex);
    return m_present;
}

void SimRadio::setPresent(bool present) {
    std::lock_guard lock(m_mutex);
    m_present = present;
}

bool SimRadio::isPresentAndOn() const {
    std::lock_guard lock(m_mutex);
    return m_present && m_powered;
}

bool SimRadio::requestPower(bool on) {
    std::lock_guard lock(m_mutex);
    ++m_requests;
    if (!m_present || m_fail)
        return false;
    m_powered = on;
    return true;
}
