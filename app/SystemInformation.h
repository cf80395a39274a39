#pragma once
// Processor load of the whole machine: every 3 s, how the ticks since the previous sample divide
// between system, user and idle work, handed to a weakly held delegate. Runs on the main thread.

#include "platform/HostStatistics.h"

#include <QtGlobal>
#include <memory>
#include <optional>

class Clock;
class SystemInformationDelegate;
class Timer;

class SystemInformation {
public:
    struct Cpu {
        double system = 0;
        double user = 0;
        double idle = 0;
    };
    static constexpr double interval = 3.0;
    static constexpr double startDelay = 0.2;

    SystemInformation(HostStatistics& statistics, Clock& clock);
    ~SystemInformation();
    SystemInformation(const SystemInformation&) = delete;
    SystemInformation& operator=(const SystemInformation&) = delete;

    void setDelegate(std::weak_ptr<SystemInformationDelegate> delegate) { m_delegate = std::move(delegate); }
    // Sets the baseline now and, 0.2 s later, takes the first sample and starts the 3 s timer.
    void startSampling();
    // Stops the timer and drops a start that is still waiting for its first sample.
    void stopSampling();
    // The timer's action: a sample, stored and handed to the delegate.
    void updateCpuInformation();

    Cpu cpuUsage() const { return m_cpuUsage; }
    bool isSampling() const { return m_timer != nullptr; }

private:
    // Advances the counters; nullopt when the interval gives no usable percentages.
    std::optional<Cpu> sample();

    HostStatistics& m_statistics;
    Clock& m_clock;
    std::weak_ptr<SystemInformationDelegate> m_delegate;
    std::shared_ptr<Timer> m_timer;
    bool m_isScheduledGetInformation = false;
    Cpu m_cpuUsage;
    HostStatistics::CpuTicks m_previous;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
