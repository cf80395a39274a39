#pragma once
// System sleep and wake messages. After announcing a sleep the system waits (within its own
// limit) until allowPowerChange, so the receiver can finish what must be on disk first.

#include <QObject>

class SystemPower : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SystemPower() override = default;

    // Starts delivering the signals below on the calling thread; false when that failed.
    virtual bool registerForSystemPower() = 0;
    // Lets the announced sleep (or idle-sleep question) go ahead.
    virtual void allowPowerChange() = 0;

signals:
    // The system asks whether it may go to idle sleep; answered by allowPowerChange.
    void canSystemSleep();
    // The system is about to sleep; it waits for allowPowerChange.
    void systemWillSleep();
    // The system has woken; nothing is answered.
    void systemHasPoweredOn();
};
