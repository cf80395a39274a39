/*
 * Holds the start date, state and start percentage of one interval and computes readings from them
 * on demand. Taking a reading changes nothing, so the interval runs on until start or clear is
 * called.
 */
#include "history/PowerStopwatch.h"

#include "foundation/Clock.h"

#include <cmath>

PowerStopwatch::PowerStopwatch(Clock& clock, PercentSource currentPercent)
    : m_clock(clock)
    , m_currentPercent(std::move(currentPercent)) {}

std::optional<double> PowerStopwatch::percentNow() const {
    if (!m_currentPercent)
        return std::nullopt;
    const std::optional<double> percent = m_currentPercent();
    // A zero full-charge capacity gives a non-finite quotient; it is no percentage.
    if (!percent || !std::isfinite(*percent))
        return std::nullopt;
    return percent;
}

void PowerStopwatch::start(StateOptions stateOptions) {
    m_stateOptions = stateOptions;
    m_startDate = m_clock.now();
    if (const std::optional<double> percent = percentNow())
        m_startPercent = percent;
}

void PowerStopwatch::clear() {
    m_startDate.reset();
    m_startPercent.reset();
}

std::optional<PowerStopwatchValue> PowerStopwatch::currentValue() const {
    return valueAt(m_clock.now());
}

// The percentage is read at the time of the call, not at the given moment, so the rate is
// meaningful only for a moment close to now.
std::optional<PowerStopwatchValue> PowerStopwatch::valueAt(const QDateTime& moment) const {
    if (!m_startDate || !moment.isValid())
        return std::nullopt;
    PowerStopwatchValue value;
    value.startDate = *m_startDate;
    // Whole seconds, truncated toward zero.
    value.seconds = (moment.toMSecsSinceEpoch() - m_startDate->toMSecsSinceEpoch()) / 1000;
    value.stateOptions = m_stateOptions;
    // Without both percentages the interval still counts; it only has no rate of discharge.
    const std::optional<double> percent = percentNow();
    if (percent && m_startPercent) {
        // Only whole points lost count: from 80.0 to 77.5 the drop is 2, so 600 seconds give 300
        // per point. A smaller drop or a rising charge gives 0, which also avoids dividing by
        // zero.
        const qint64 drop = static_cast<qint64>(std::trunc(*m_startPercent - *percent));
        value.averageSecPercent = drop >= 1 ? value.seconds / drop : 0;
    }
    return value;
}
