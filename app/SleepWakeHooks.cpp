/*
 * Turns sleep and wake messages into history and battery updates, checking anew at each message
 * whether history is logged.
 */
#include "app/SleepWakeHooks.h"

#include "app/BatteryService.h"
#include "app/PowerIntervalRecorder.h"

SleepWakeHooks::SleepWakeHooks(std::function<BatteryService*()> battery, PowerIntervalRecorder* history)
    : m_battery(std::move(battery))
    , m_history(history) {}

bool SleepWakeHooks::writesHistory() const {
    return m_history && m_history->isLogging();
}

void SleepWakeHooks::receiveSleepNote() {
    if (!writesHistory())
        return;
    // The running interval is closed before the restart begins the sleep interval.
    m_history->writeRunningIntervalAndWait();
    m_history->restartStopwatchAsleep();
}

void SleepWakeHooks::receiveWakeNote() {
    // Calling an empty std::function would throw, hence the test before the lookup.
    if (BatteryService* battery = m_battery ? m_battery() : nullptr)
        battery->update();
    if (writesHistory())
        m_history->updatePowerState();
}
