#include "app/WTPowerManagement.h"

#include "app/WTPowerManagementDelegate.h"
#include "foundation/SharedInstance.h"
#include "platform/SystemPower.h"

namespace {
constinit SharedInstance<WTPowerManagement> installedWTPowerManagement("WTPowerManagement");
}

WTPowerManagement* WTPowerManagement::shared() {
    return installedWTPowerManagement.get();
}

void WTPowerManagement::setShared(WTPowerManagement* instance) {
    installedWTPowerManagement.install(instance);
}

std::unique_ptr<WTPowerManagement> WTPowerManagement::create(SystemPower& power) {
    std::unique_ptr<WTPowerManagement> management(new WTPowerManagement(power));
    if (!power.registerForSystemPower())
        return nullptr;
    return management;
}

WTPowerManagement::WTPowerManagement(SystemPower& power)
    : m_power(power) {
    connect(&power, &SystemPower::canSystemSleep, this, &WTPowerManagement::canSystemSleep);
    connect(&power, &SystemPower::systemWillSleep, this, &WTPowerManagement::systemWillSleep);
    connect(&power, &SystemPower::systemHasPoweredOn, this, &WTPowerManagement::systemHasPoweredOn);
}

void WTPowerManagement::canSystemSleep() {
    // Held for the call, so a delegate replaced meanwhile stays alive until it returns.
    if (const auto delegate = m_delegate)
        delegate->powerManagementMessageCanSystemSleep();
    m_power.allowPowerChange();
}

void WTPowerManagement::systemWillSleep() {
    if (const auto delegate = m_delegate)
        delegate->powerManagementWillSleep();
    m_power.allowPowerChange();
}

void WTPowerManagement::systemHasPoweredOn() {
    if (const auto delegate = m_delegate)
        delegate->powerManagementPoweredOn();
}
