#pragma once
// The application's shared queues: the serial database queue (every database statement and the
// short jobs that must not overlap), the main queue and the background pool.

#include "foundation/ConcurrentQueue.h"
#include "foundation/MainQueue.h"
#include "foundation/SerialQueue.h"

class Clock;

class QueueManager {
public:
    static constexpr const char* databaseQueueLabel = "com.korvalen.databaseQueue";

    static QueueManager& shared();
    explicit QueueManager(Clock* clock = nullptr);

    SerialQueue& databaseDispatchQueue() { return m_database; }
    ConcurrentQueue& backgroundGlobalQueue() { return m_background; }

    void databaseAsync(DispatchWork work);
    void databaseSync(DispatchWork work);
    void mainAsync(DispatchWork work);
    // Runs the work on the main queue after `seconds` on the clock.
    void mainAsyncAfter(double seconds, DispatchWork work);
    void backgroundAsync(DispatchWork work);

    // Drains the database queue and joins its thread; used at the end of shutdown.
    void shutdown();

private:
    Clock* m_clock;
    SerialQueue m_database;
    ConcurrentQueue m_background;
};
