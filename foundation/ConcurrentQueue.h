#pragma once
// A concurrent queue with barriers, used as a reader-writer lock: plain jobs may run side by
// side; a barrier job waits for every earlier job and runs alone before any later one starts.

#include "foundation/DispatchQueue.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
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
    void syncBarrier(DispatchWork work);

    const QString& label() const { return m_label; }
    void shutdown();

private:
    struct Job {
        DispatchWork work;
        bool barrier;
    };
    void submit(DispatchWork work, bool barrier);
    void submitAndWait(DispatchWork work, bool barrier);
    void worker();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Job> m_jobs;
    int m_running = 0;
    // Barriers waiting in m_jobs: a reader on the caller's thread must not overtake them.
    int m_barriersQueued = 0;
    bool m_barrierRunning = false;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
