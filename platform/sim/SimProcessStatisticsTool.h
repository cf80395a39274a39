#pragma once
// A scripted process-statistics tool: gives the output (or failure) that tests set, counts its
// runs, and can hold a run until released so tests can fire timers while a sample is under way.

#include "platform/ProcessStatisticsTool.h"

#include <condition_variable>
#include <mutex>

class SimProcessStatisticsTool : public ProcessStatisticsTool {
public:
    SimProcessStatisticsTool();

    Output run() override;

    void setOutput(QByteArray data);
    void setFailure(QString error);
    // While held, run() blocks after counting itself until release().
    void hold();
    void release();
    int runCount() const;

    // Two samples of a few simulated processes, in the tool's layout.
    static QByteArray defaultOutput();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    Output m_output;
    bool m_held = false;
    int m_runs = 0;
};
