#pragma once
// What WTPowerManagement tells its delegate. Every message is optional: the defaults do nothing.
// All arrive on the main thread; a sleep goes ahead once powerManagementWillSleep has returned.

class WTPowerManagementDelegate {
public:
    virtual ~WTPowerManagementDelegate() = default;

    // The system asks whether it may go to idle sleep; it is never refused.
    virtual void powerManagementMessageCanSystemSleep() {}
    virtual void powerManagementWillSleep() {}
    virtual void powerManagementPoweredOn() {}
};
