#pragma once
// The history store's side of the sleep and wake hooks.

#include "app/PowerIntervalRecorder.h"

class HistoryManager;

class HistoryPowerIntervalRecorder : public PowerIntervalRecorder {
public:
    explicit HistoryPowerIntervalRecorder(HistoryManager& history);

    bool isLogging() const override;
    void writeRunningIntervalAndWait() override;
    void restartStopwatchAsleep() override;
    void updatePowerState() override;

private:
    HistoryManager& m_history;
};
