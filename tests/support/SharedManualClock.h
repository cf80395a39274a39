#pragma once
// A manual clock that is Clock::shared() for as long as it lives, for tests of code that reads
// the shared clock rather than taking one.

#include "foundation/ManualClock.h"

class SharedManualClock : public ManualClock {
public:
    SharedManualClock() { Clock::setShared(this); }
    ~SharedManualClock() override { Clock::setShared(nullptr); }
    SharedManualClock(const SharedManualClock&) = delete;
    SharedManualClock& operator=(const SharedManualClock&) = delete;
};
