#include "history/HistoryPowerIntervalRecorder.h"

#include "history/HistoryManager.h"

HistoryPowerIntervalRecorder::HistoryPowerIntervalRecorder(HistoryManager& history)
    : m_history(history) {}

bool HistoryPowerIntervalRecorder::isLogging() const {
    return m_history.isEnableHistoryLogging();
}

void HistoryPowerIntervalRecorder::writeRunningIntervalAndWait() {
    m_history.flushStopwatchSync();
}

void HistoryPowerIntervalRecorder::restartStopwatchAsleep() {
    // The stopwatch takes its start percentage from the battery reader when it knows one.
    m_history.powerStopwatch().start(StateOptions::sleep);
}

void HistoryPowerIntervalRecorder::updatePowerState() {
    m_history.updatePowerState();
}
