#pragma once
// The real clock: wall time, the system time zone, and QTimer-backed timers on the main thread.

#include "foundation/Clock.h"

class SystemClock : public Clock {
public:
    static SystemClock& instance();

    QDateTime now() const override;
    QTimeZone timeZone() const override;
    std::shared_ptr<Timer> scheduleTimer(double seconds, bool repeats, TimerAction action,
                                         QVariant userInfo = {}) override;
    void after(double seconds, DispatchWork work) override;
};
