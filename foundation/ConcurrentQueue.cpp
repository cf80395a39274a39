#include "foundation/ConcurrentQueue.h"

#include <algorithm>

ConcurrentQueue::ConcurrentQueue(QString label, int threads)
    : m_label(std::move(label))
    , m_width(std::max(1, threads)) {}

ConcurrentQueue::~ConcurrentQueue() {
    shutdown();
}

int ConcurrentQueue::threadCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_threads.size());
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
    if (m_barrierRunning || m_barriersQueued > 0) {
        ++m_callersWaiting;
        m_callerCv.wait(lock, [&] { return !m_barrierRunning && m_barriersQueued == 0; });
        --m_callersWaiting;
    }
    ++m_running;
    lock.unlock();
    runGuarded(work, m_label);
    lock.lock();
    if (--m_running == 0) {
        // Only a barrier waits for the readers to drain.
        wakeCallers();
        if (headCanStart())
            wakeOneWorker();
    }
}

void ConcurrentQueue::syncBarrier(DispatchWork work) {
    // Runs on the caller once every earlier job has been taken and finished; the workers hold
    // back later jobs meanwhile, so the order is the same as for a queued barrier.
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_submitted;
    const auto mine = m_callerBarriers.insert(ticket);
    ++m_barriersQueued;
    ++m_callersWaiting;
    m_callerCv.wait(lock, [&] { return m_taken >= ticket && m_running == 0 && !m_barrierRunning; });
    --m_callersWaiting;
    m_callerBarriers.erase(mine);
    --m_barriersQueued;
    m_barrierRunning = true;
    ++m_running;
    lock.unlock();
    runGuarded(work, m_label);
    lock.lock();
    --m_running;
    m_barrierRunning = false;
    wakeCallers();
    if (headCanStart())
        wakeOneWorker();
}

void ConcurrentQueue::submit(DispatchWork work, bool barrier) {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back({std::move(work), barrier});
    ++m_submitted;
    if (barrier)
        ++m_barriersQueued;
    if (headCanStart())
        wakeOneWorker();
}

bool ConcurrentQueue::headCanStart() const {
    if (m_jobs.empty() || m_barrierRunning)
        return false;
    if (!m_callerBarriers.empty() && m_taken >= *m_callerBarriers.begin())
        return false;
    return !m_jobs.front().barrier || m_running == 0;
}

void ConcurrentQueue::wakeOneWorker() {
    // A worker on its way takes whatever job it finds, also when the one it came for went to a
    // worker that was running: while as many are on their way as jobs wait, none is needed.
    if (m_wakesPending + m_workersStarting >= static_cast<int>(m_jobs.size()))
        return;
    if (m_idleWorkers > m_wakesPending) {
        ++m_wakesPending;
        m_workCv.notify_one();
    } else if (static_cast<int>(m_threads.size()) < m_width && !m_stopping) {
        ++m_workersStarting;
        m_threads.emplace_back([this] { worker(); });
    }
    // Otherwise every worker is busy and takes the job when it finishes its own.
}

void ConcurrentQueue::wakeCallers() {
    if (m_callersWaiting > 0)
        m_callerCv.notify_all();
}

void ConcurrentQueue::worker() {
    std::unique_lock lock(m_mutex);
    --m_workersStarting;
    for (;;) {
        if (!headCanStart() && !(m_stopping && m_jobs.empty())) {
            ++m_idleWorkers;
            // Every return from the wait uses up a wake, also when a worker that was running took
            // the job first and this one waits again: a wake counted as pending for ever would
            // start new workers beside idle ones and, at the pool's width, wake none at all.
            do {
                m_workCv.wait(lock);
                if (m_wakesPending > 0)
                    --m_wakesPending;
            } while (!headCanStart() && !(m_stopping && m_jobs.empty()));
            --m_idleWorkers;
        }
        if (m_jobs.empty())
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_taken;
        ++m_running;
        if (job.barrier) {
            --m_barriersQueued;
            m_barrierRunning = true;
        }
        // Readers behind this one may run beside it: pass the next one on.
        if (headCanStart())
            wakeOneWorker();
        lock.unlock();
        runGuarded(job.work, m_label);
        lock.lock();
        --m_running;
        if (job.barrier)
            m_barrierRunning = false;
        wakeCallers();
    }
}

void ConcurrentQueue::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
        m_workCv.notify_all();
        threads.swap(m_threads);
    }
    for (auto& t : threads) {
        if (t.joinable())
            t.join();
    }
}
