#pragma once
// A serial queue on its own thread: jobs run one at a time in submission order. A `sync` from a
// job already on this queue runs inline instead of waiting on itself; a job that throws is
// reported and the worker goes on.

#include "foundation/DispatchQueue.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class SerialQueue : public DispatchQueue {
public:
    explicit SerialQueue(QString label);
    ~SerialQueue() override;

    void async(DispatchWork work) override;
    void sync(DispatchWork work) override;

    const QString& label() const { return m_label; }
    bool isCurrent() const;
    // Runs what is queued, then stops the worker; later submissions run inline on the caller.
    void shutdown();

private:
    void run();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<DispatchWork> m_jobs;
    bool m_stopping = false;
    bool m_stopped = false;
    std::thread m_thread;
};
