/*
 * Simulates time as a millisecond count that advance() steps from one due timer to the next,
 * running their actions on the calling thread. The clock holds timers weakly, so one dropped by
 * its owner never fires; jobs given to after() have no owner and are retained until they have run.
 * One recursive mutex guards this state and is released while an action runs.
 */
#include "foundation/ManualClock.h"

#include <algorithm>
#include <cmath>

class ManualClock::ManualTimer : public Timer {
public:
    ManualTimer(double seconds, bool repeats, TimerAction action, QVariant userInfo, qint64 fireMs,
                quint64 seq)
        : Timer(seconds, repeats, std::move(userInfo))
        , action(std::move(action))
        , fireMs(fireMs)
        , sequence(seq) {}
    void invalidate() override { valid = false; }
    bool isValid() const override { return valid; }

    TimerAction action;
    qint64 fireMs;
    quint64 sequence;
    bool valid = true;
};

ManualClock::ManualClock(QDateTime start, QTimeZone zone)
    : m_nowMs(start.toMSecsSinceEpoch())
    , m_zone(std::move(zone)) {}

QDateTime ManualClock::now() const {
    std::lock_guard lock(m_mutex);
    return QDateTime::fromMSecsSinceEpoch(m_nowMs, QTimeZone::utc());
}

QTimeZone ManualClock::timeZone() const {
    std::lock_guard lock(m_mutex);
    return m_zone;
}

// Fires nothing: timers keep their absolute fire times, and those jumped over run in the next
// advance().
void ManualClock::setNow(const QDateTime& now) {
    std::lock_guard lock(m_mutex);
    m_nowMs = now.toMSecsSinceEpoch();
}

void ManualClock::setTimeZone(const QTimeZone& zone) {
    std::lock_guard lock(m_mutex);
    m_zone = zone;
}

std::shared_ptr<Timer> ManualClock::scheduleTimer(double seconds, bool repeats, TimerAction action,
                                                  QVariant userInfo) {
    std::lock_guard lock(m_mutex);
    // A negative delay counts as zero, which makes the timer due at the next advance(), even
    // advance(0).
    const qint64 delay = std::max<qint64>(0, std::llround(seconds * 1000.0));
    auto timer = std::make_shared<ManualTimer>(seconds, repeats, std::move(action), std::move(userInfo),
                                               m_nowMs + delay, m_sequence++);
    m_timers.push_back(timer);
    return timer;
}

void ManualClock::after(double seconds, DispatchWork work) {
    std::lock_guard lock(m_mutex);
    // Locks the mutex a second time, which is why it is recursive.
    auto handle = scheduleTimer(seconds, false, [work = std::move(work)](Timer&) { work(); });
    m_retained.push_back(handle);
}

std::weak_ptr<ManualClock::ManualTimer> ManualClock::nextDue(qint64 limitMs) {
    std::erase_if(m_timers, [](const std::weak_ptr<ManualTimer>& w) {
        auto t = w.lock();
        return !t || !t->valid;
    });
    std::erase_if(m_retained, [](const std::shared_ptr<Timer>& t) { return !t->isValid(); });
    std::shared_ptr<ManualTimer> best;
    for (const auto& w : m_timers) {
        auto t = w.lock();
        if (!t || t->fireMs > limitMs)
            continue;
        // Equal fire times go by sequence number, the lower one first.
        if (!best || t->fireMs < best->fireMs || (t->fireMs == best->fireMs && t->sequence < best->sequence))
            best = t;
    }
    return best;
}

void ManualClock::advance(double seconds) {
    std::unique_lock lock(m_mutex);
    const qint64 target = m_nowMs + std::max<qint64>(0, std::llround(seconds * 1000.0));
    for (;;) {
        auto timer = nextDue(target).lock();
        if (!timer)
            break;
        // An overdue timer must not turn the clock back, for instance after setNow() moved past
        // it.
        m_nowMs = std::max(m_nowMs, timer->fireMs);
        if (timer->repeats()) {
            // At least 1 ms, or a repeating timer with a zero interval would stay due and the loop
            // would never end. With a 1 s timer set at 0, advance(2.5) fires it at 1000 and 2000,
            // leaves it due at 3000 and ends at 2500.
            const qint64 step = std::max<qint64>(1, std::llround(timer->interval() * 1000.0));
            timer->fireMs += step;
            timer->sequence = m_sequence++;
        } else {
            timer->valid = false;
        }
        auto action = timer->action;
        // Timer state is updated before this point, so the action may invalidate its timer, and
        // other threads can use the clock meanwhile. A timer it schedules within the target still
        // fires in this advance().
        lock.unlock();
        action(*timer);
        lock.lock();
    }
    m_nowMs = std::max(m_nowMs, target);
    std::erase_if(m_retained, [](const std::shared_ptr<Timer>& t) { return !t->isValid(); });
}

int ManualClock::pendingTimers() const {
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto& w : m_timers) {
        auto t = w.lock();
        if (t && t->valid)
            ++n;
    }
    return n;
}
