#pragma once
// Scriptable sleep and wake: tests fire the messages and see whether the sleep was allowed.

#include "platform/SystemPower.h"

class SimSystemPower : public SystemPower {
    Q_OBJECT
public:
    using SystemPower::SystemPower;

    bool registerForSystemPower() override;
    void allowPowerChange() override;

    void setRegistrationFails(bool fails) { m_fails = fails; }
    bool isRegistered() const { return m_registered; }
    // Each fire returns once the receivers have run; a sleep is pending until it is allowed.
    void fireCanSystemSleep();
    void fireWillSleep();
    void firePoweredOn();
    bool isChangePending() const { return m_pending; }
    int allowedChanges() const { return m_allowed; }

private:
    bool m_fails = false;
    bool m_registered = false;
    bool m_pending = false;
    int m_allowed = 0;
};
