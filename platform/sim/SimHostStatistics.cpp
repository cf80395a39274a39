#include "platform/sim/SimHostStatistics.h"

SimHostStatistics::SimHostStatistics()
    : m_current{100000, 50000, 600000, 1000}
    , m_step{45, 24, 231, 0} {}

std::optional<HostStatistics::CpuTicks> SimHostStatistics::cpuLoadInfo() {
    std::lock_guard lock(m_mutex);
    if (!m_queued.empty()) {
        auto next = m_queued.front();
        m_queued.pop_front();
        if (next)
            m_current = *next;
        return next;
    }
    m_current.user += m_step.user;
    m_current.system += m_step.system;
    m_current.idle += m_step.idle;
    m_current.nice += m_step.nice;
    return m_current;
}

void SimHostStatistics::setStep(const CpuTicks& step) {
    std::lock_guard lock(m_mutex);
    m_step = step;
}

void SimHostStatistics::queue(std::optional<CpuTicks> ticks) {
    std::lock_guard lock(m_mutex);
    m_queued.push_back(ticks);
}
