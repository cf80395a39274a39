#include "foundation/ConcurrentQueue.h"

#include <algorithm>
#include <exception>
#include <future>

ConcurrentQueue::ConcurrentQueue(QString label, int threads)
    : m_label(std::move(label)) {
    for (int i = 0; i < std::max(1, threads); ++i)
        m_threads.emplace_back([this] { worker(); });
}

ConcurrentQueue::~ConcurrentQueue() {
    shutdown();
}

void ConcurrentQueue::async(DispatchWork work) {
    submit(std::move(work), false);
}
void ConcurrentQueue::asyncBarrier(DispatchWork work) {
    submit(std::move(work), true);
}
void ConcurrentQueue::sync(DispatchWork work) {
    // A plain sync job runs on the caller as a reader: handing it to a worker and waiting costs
    // two thread wake-ups, far more than the short reads it is used for.
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [&] { return !m_barrierRunning && m_barriersQueued == 0; });
    ++m_running;
    lock.unlock();
    runGuarded(work, m_label);
    lock.lock();
    // Only a queued barrier waits for the readers to drain; idle workers need not wake.
    if (--m_running == 0 && m_barriersQueued > 0)
        m_cv.notify_all();
}
void ConcurrentQueue::syncBarrier(DispatchWork work) {
    submitAndWait(std::move(work), true);
}

void ConcurrentQueue::submit(DispatchWork work, bool barrier) {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back({std::move(work), barrier});
    if (barrier)
        ++m_barriersQueued;
    m_cv.notify_all();
}

void ConcurrentQueue::submitAndWait(DispatchWork work, bool barrier) {
    std::promise<void> done;
    auto finished = done.get_future();
    submit(
        [&] {
            runGuarded(work, m_label);
            done.set_value();
        },
        barrier);
    finished.wait();
}

void ConcurrentQueue::worker() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The head job may start when nothing exclusive runs, and a barrier only when nothing runs.
        m_cv.wait(lock, [&] {
            if (m_jobs.empty())
                return m_stopping;
            if (m_barrierRunning)
                return false;
            return !m_jobs.front().barrier || m_running == 0;
        });
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_running;
        if (job.barrier) {
            --m_barriersQueued;
            m_barrierRunning = true;
        }
        lock.unlock();
        runGuarded(job.work, m_label);
        lock.lock();
        --m_running;
        if (job.barrier)
            m_barrierRunning = false;
        m_cv.notify_all();
    }
}

void ConcurrentQueue::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
        m_cv.notify_all();
    }
    for (auto& t : m_threads) {
        if (t.joinable())
            t.join();
    }
}
