/*
 * Forwards work to the serial database queue, the main queue or the background pool, and delayed
 * work to a clock, the shared one when none was given.
 */
#include "foundation/QueueManager.h"

#include "foundation/Clock.h"

#include <QThread>

QueueManager& QueueManager::shared() {
    // The instance is not deleted at exit, so its queues stop only through shutdown.
    static QueueManager* instance = new QueueManager;
    return *instance;
}

// The pool gets half the ideal thread count but at least two: 8 gives 4, and 2 gives 2.
QueueManager::QueueManager(Clock* clock)
    : m_clock(clock)
    , m_database(databaseQueueLabel)
    , m_background("com.korvalen.background", std::max(2, QThread::idealThreadCount() / 2)) {}

void QueueManager::databaseAsync(DispatchWork work) {
    m_database.async(std::move(work));
}

void QueueManager::databaseSync(DispatchWork work) {
    m_database.sync(std::move(work));
}

void QueueManager::mainAsync(DispatchWork work) {
    MainQueue::shared().async(std::move(work));
}

void QueueManager::mainAsyncAfter(double seconds, DispatchWork work) {
    Clock& clock = m_clock ? *m_clock : Clock::shared();
    clock.after(seconds, std::move(work));
}

void QueueManager::backgroundAsync(DispatchWork work) {
    m_background.async(std::move(work));
}

void QueueManager::shutdown() {
    m_database.shutdown();
    m_background.shutdown();
}
