/*
 * Holds the shared clock in an atomic pointer it does not own; null selects the system clock.
 */
#include "foundation/Clock.h"

#include "foundation/SystemClock.h"

#include <atomic>

namespace {
std::atomic<Clock*> installed{nullptr};
}

Clock& Clock::shared() {
    Clock* c = installed.load();
    return c ? *c : SystemClock::instance();
}

void Clock::setShared(Clock* clock) {
    installed.store(clock);
}
