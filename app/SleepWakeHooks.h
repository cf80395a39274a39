#pragma once
// The application's answers to sleep and wake: on sleep the history store closes the running
// power interval and starts a sleep interval; on wake the battery is read again and the history
// store re-reads the power state. With history logging off no history is written.

#include "app/WTPowerManagementDelegate.h"

class BatteryService;
class PowerIntervalRecorder;
class PreferencesManager;

class SleepWakeHooks : public WTPowerManagementDelegate {
public:
    // `battery` and `history` may be null (no battery reader; history store not plugged in yet).
    SleepWakeHooks(PreferencesManager& pref, BatteryService* battery, PowerIntervalRecorder* history);

    void setHistory(PowerIntervalRecorder* history) { m_history = history; }

    void receiveSleepNote();
    void receiveWakeNote();

    void powerManagementWillSleep() override { receiveSleepNote(); }
    void powerManagementPoweredOn() override { receiveWakeNote(); }

private:
    bool writesHistory() const;

    PreferencesManager& m_pref;
    BatteryService* m_battery;
    PowerIntervalRecorder* m_history;
};
