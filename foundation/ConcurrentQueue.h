#pragma once
// A concurrent queue with barriers, used as a reader-writer lock: plain jobs may run side by
// side; a barrier job waits for every earlier job and runs alone before any later one starts.
// Workers are started only when async work arrives, up to the queue's width, and each job wakes
// at most one of them; a queue used only through sync and syncBarrier runs everything on its
// callers and keeps no thread at all.

#include "foundation/DispatchQueue.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class ConcurrentQueue : public DispatchQueue {
public:
    explicit ConcurrentQueue(QString label, int threads = 4);
    ~ConcurrentQueue() override;

    void async(DispatchWork work) override;
    // Runs on the calling thread, as a reader.
    void sync(DispatchWork work) override;
    void asyncBarrier(DispatchWork work);
    // Runs on the calling thread, alone, after every job submitted before it.
    void syncBarrier(DispatchWork work);

    const QString& label() const { return m_label; }
    void shutdown();
    // Worker threads started so far (they are started on demand).
    int threadCount() const;

private:
    struct Job {
        DispatchWork work;
        bool barrier;
    };
    void submit(DispatchWork work, bool barrier);
    void worker();
    // The head job could start now. Call with m_mutex held.
    bool headCanStart() const;
    // Hands the head job to an idle worker, or starts one. Call with m_mutex held.
    void wakeOneWorker();
    // Wakes callers blocked in sync/syncBarrier, if any. Call with m_mutex held.
    void wakeCallers();

    QString m_label;
    int m_width;
    mutable std::mutex m_mutex;
    std::condition_variable m_workCv;
    std::condition_variable m_callerCv;
    std::deque<Job> m_jobs;
    // Jobs submitted and jobs taken so far; the head job's number is m_taken.
    std::uint64_t m_submitted = 0;
    std::uint64_t m_taken = 0;
    int m_running = 0;
    // Barriers queued or waiting on a caller's thread: a reader on the caller's thread must not
    // overtake them.
    int m_barriersQueued = 0;
    // For each barrier waiting on a caller's thread, the number of jobs submitted before it: the
    // workers take no job from that number on until it has run.
    std::multiset<std::uint64_t> m_callerBarriers;
    bool m_barrierRunning = false;
    bool m_stopping = false;
    int m_idleWorkers = 0;
    // Workers on their way to the queue: woken from their wait, or started and not yet there.
    // Each takes the head job it finds, whichever job it was woken or started for.
    int m_wakesPending = 0;
    int m_workersStarting = 0;
    int m_callersWaiting = 0;
    std::vector<std::thread> m_threads;
};
