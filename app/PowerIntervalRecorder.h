#pragma once
// What the sleep and wake hooks ask of the history store; the history store provides it, so the
// application shell does not depend on it.

class PowerIntervalRecorder {
public:
    virtual ~PowerIntervalRecorder() = default;

    // Whether history logging is on; with it off nothing is written.
    virtual bool isLogging() const = 0;
    // Writes the running power interval up to now and returns once it is written.
    virtual void writeRunningIntervalAndWait() = 0;
    // Starts the power stopwatch again now with the sleep flag alone, from the current charge
    // when it is known.
    virtual void restartStopwatchAsleep() = 0;
    // Re-reads the power state: closes the running interval and starts one for the new state.
    virtual void updatePowerState() = 0;
};
