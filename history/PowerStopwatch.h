#pragma once
// Measures the running power interval: since when the machine has been in its present power
// state, in which state, and at which charge percentage the interval began. Not thread-safe: its
// owner uses it from one thread.

#include "history/PowerStopwatchValue.h"
#include "history/StateOptions.h"

#include <QDateTime>
#include <functional>
#include <optional>

class Clock;

class PowerStopwatch {
public:
    // The battery reader's current charge percentage, or nothing when unknown.
    using PercentSource = std::function<std::optional<double>()>;

    PowerStopwatch(Clock& clock, PercentSource currentPercent);

    // Begins a new interval now. An unknown percentage keeps the previous start percentage.
    void start(StateOptions stateOptions);
    // Forgets the start date and start percentage, so that no interval runs.
    void clear();

    // The reading for now; nothing before the first start.
    std::optional<PowerStopwatchValue> currentValue() const;
    std::optional<PowerStopwatchValue> valueAt(const QDateTime& moment) const;

    bool isRunning() const { return m_startDate.has_value(); }
    const std::optional<QDateTime>& startDate() const { return m_startDate; }
    StateOptions stateOptions() const { return m_stateOptions; }
    const std::optional<double>& startPercent() const { return m_startPercent; }

private:
    std::optional<double> percentNow() const;

    Clock& m_clock;
    PercentSource m_currentPercent;
    std::optional<QDateTime> m_startDate;
    StateOptions m_stateOptions;
    std::optional<double> m_startPercent;
};
