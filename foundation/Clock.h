#pragma once
// Time as a service: the current instant, the user's time zone and timers. Everything that
// depends on time takes a Clock, so tests can use ManualClock and never sleep.

#include "foundation/DispatchQueue.h"
#include "foundation/Timer.h"

#include <QDateTime>
#include <QTimeZone>
#include <memory>

class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    virtual QTimeZone timeZone() const = 0;
    // Timers fire on the main thread (SystemClock) or inside ManualClock::advance.
    [[nodiscard]] virtual std::shared_ptr<Timer>
    scheduleTimer(double seconds, bool repeats, TimerAction action, QVariant userInfo = {}) = 0;
    // A one-shot job that the clock keeps alive until it has run.
    virtual void after(double seconds, DispatchWork work) = 0;

    double nowSeconds() const { return now().toMSecsSinceEpoch() / 1000.0; }
    QDateTime localNow() const { return now().toTimeZone(timeZone()); }

    // The application's clock: the system clock unless a test installed another.
    static Clock& shared();
    static void setShared(Clock* clock);
};
