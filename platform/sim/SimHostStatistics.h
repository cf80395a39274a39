#pragma once
// Scriptable processor ticks: each read advances by the configured step unless a sequence was
// queued or a failure was asked for.

#include "platform/HostStatistics.h"

#include <deque>
#include <mutex>

class SimHostStatistics : public HostStatistics {
public:
    SimHostStatistics();
    std::optional<CpuTicks> cpuLoadInfo() override;

    // Ticks added per read while no sequence is queued: 15 % user, 8 % system by default.
    void setStep(const CpuTicks& step);
    void queue(std::optional<CpuTicks> ticks);

private:
    std::mutex m_mutex;
    CpuTicks m_current;
    CpuTicks m_step;
    std::deque<std::optional<CpuTicks>> m_queued;
};
