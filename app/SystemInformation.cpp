#include "app/SystemInformation.h"

#include "app/SystemInformationDelegate.h"
#include "foundation/Clock.h"

#include <cmath>

SystemInformation::SystemInformation(HostStatistics& statistics, Clock& clock)
    : m_statistics(statistics)
    , m_clock(clock) {}

SystemInformation::~SystemInformation() {
    if (m_timer)
        m_timer->invalidate();
}

std::optional<SystemInformation::Cpu> SystemInformation::sample() {
    // A failed read keeps the previous counters, so the next good one covers both intervals.
    const auto ticks = m_statistics.cpuLoadInfo();
    if (!ticks)
        return std::nullopt;
    const HostStatistics::CpuTicks previous = m_previous;
    m_previous = *ticks;
    // Counters that went back (iowait can) give no meaningful interval; the new ones are the base.
    if (ticks->user < previous.user || ticks->system < previous.system || ticks->idle < previous.idle)
        return std::nullopt;
    const double user = double(ticks->user - previous.user);
    const double system = double(ticks->system - previous.system);
    const double idle = double(ticks->idle - previous.idle);
    const double total = user + system + idle;
    if (!(total > 0))
        return std::nullopt;
    Cpu cpu{system / total * 100.0, user / total * 100.0, idle / total * 100.0};
    if (!std::isfinite(cpu.system) || !std::isfinite(cpu.user) || !std::isfinite(cpu.idle))
        return std::nullopt;
    return cpu;
}

void SystemInformation::updateCpuInformation() {
    const auto cpu = sample();
    if (!cpu)
        return;
    m_cpuUsage = *cpu;
    if (const auto delegate = m_delegate.lock())
        delegate->systemInformationDidUpdate(cpu->system, cpu->user, cpu->idle);
}

void SystemInformation::startSampling() {
    if (m_isScheduledGetInformation)
        return;
    sample();
    m_isScheduledGetInformation = true;
    const std::weak_ptr<int> alive = m_alive;
    m_clock.after(startDelay, [this, alive] {
        if (!alive.lock())
            return;
        m_isScheduledGetInformation = false;
        if (m_timer)
            return;
        updateCpuInformation();
        m_timer = m_clock.scheduleTimer(interval, true, [this](Timer&) { updateCpuInformation(); });
    });
}

void SystemInformation::stopSampling() {
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_isScheduledGetInformation = false;
    // The pending start holds the old token; a new one makes it a no-op.
    m_alive = std::make_shared<int>(0);
}
