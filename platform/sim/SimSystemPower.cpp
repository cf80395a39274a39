#include "platform/sim/SimSystemPower.h"

bool SimSystemPower::registerForSystemPower() {
    if (m_fails)
        return false;
    m_registered = true;
    return true;
}

void SimSystemPower::allowPowerChange() {
    if (m_pending) {
        m_pending = false;
        ++m_allowed;
    }
}

void SimSystemPower::fireCanSystemSleep() {
    if (!m_registered)
        return;
    m_pending = true;
    emit canSystemSleep();
}

void SimSystemPower::fireWillSleep() {
    if (!m_registered)
        return;
    m_pending = true;
    emit systemWillSleep();
}

void SimSystemPower::firePoweredOn() {
    if (m_registered)
        emit systemHasPoweredOn();
}
