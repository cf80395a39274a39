#pragma once
// A clock that moves only when told to. advance() fires every due timer in time order, with
// now() set to each timer's fire date while it runs.

#include "foundation/Clock.h"

#include <mutex>
#include <vector>

class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2024, 1, 15), QTime(10, 0), QTimeZone::utc()),
                         QTimeZone zone = QTimeZone::utc());

    QDateTime now() const override;
    QTimeZone timeZone() const override;
    std::shared_ptr<Timer> scheduleTimer(double seconds, bool repeats, TimerAction action,
                                         QVariant userInfo = {}) override;
    void after(double seconds, DispatchWork work) override;

    void setNow(const QDateTime& now);
    void setTimeZone(const QTimeZone& zone);
    void advance(double seconds);
    int pendingTimers() const;

private:
    class ManualTimer;
    std::weak_ptr<ManualTimer> nextDue(qint64 limitMs);

    mutable std::recursive_mutex m_mutex;
    qint64 m_nowMs;
    QTimeZone m_zone;
    std::vector<std::weak_ptr<ManualTimer>> m_timers;
    std::vector<std::shared_ptr<Timer>> m_retained;
    quint64 m_sequence = 0;
};
