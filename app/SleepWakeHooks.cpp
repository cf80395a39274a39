#include "app/SleepWakeHooks.h"

#include "app/BatteryService.h"
#include "app/PowerIntervalRecorder.h"
#include "app/PreferencesManager.h"

SleepWakeHooks::SleepWakeHooks(PreferencesManager& pref, BatteryService* battery,
                               PowerIntervalRecorder* history)
    : m_pref(pref)
    , m_battery(battery)
    , m_history(history) {}

bool SleepWakeHooks::writesHistory() const {
    return m_history && m_pref.isEnableHistoryLogging();
}

void SleepWakeHooks::receiveSleepNote() {
    if (!writesHistory())
        return;
    m_history->writeRunningIntervalAndWait();
    m_history->restartStopwatchAsleep(m_battery ? m_battery->batteryLevelPercent() : std::nullopt);
}

void SleepWakeHooks::receiveWakeNote() {
    if (m_battery)
        m_battery->update();
    if (writesHistory())
        m_history->updatePowerState();
}
