#pragma once
// The application's answers to sleep and wake: on sleep the history store closes the running
// power interval and starts a sleep interval; on wake the battery is read again and the history
// store re-reads the power state. With history logging off no history is written.

#include "app/WTPowerManagementDelegate.h"

#include <functional>

class BatteryService;
class PowerIntervalRecorder;

class SleepWakeHooks : public WTPowerManagementDelegate {
public:
    // The battery reader is looked up at each message and may be absent; `history` may be null
    // until the history store is plugged in.
    SleepWakeHooks(std::function<BatteryService*()> battery, PowerIntervalRecorder* history);

    void setHistory(PowerIntervalRecorder* history) { m_history = history; }

    void receiveSleepNote();
    void receiveWakeNote();

    void powerManagementWillSleep() override { receiveSleepNote(); }
    void powerManagementPoweredOn() override { receiveWakeNote(); }

private:
    bool writesHistory() const;

    std::function<BatteryService*()> m_battery;
    PowerIntervalRecorder* m_history;
};
