/*
 * Runs jobs on one worker thread. async and sync push under the mutex and wake run, which pops one
 * job at a time and executes it unlocked, so a job may submit more. shutdown sets m_stopping to
 * let the worker finish, and m_stopped afterwards, which turns later submissions into inline
 * calls.
 */
#include "foundation/SerialQueue.h"

#include <exception>
#include <future>

namespace {
// Each worker sets its own copy in run, so isCurrent needs no lock.
thread_local const SerialQueue* currentQueue = nullptr;
} // namespace

// m_thread is declared last, so the mutex, condition and flags exist before run uses them.
SerialQueue::SerialQueue(QString label)
    : m_label(std::move(label))
    , m_thread([this] { run(); }) {}

SerialQueue::~SerialQueue() {
    shutdown();
}

bool SerialQueue::isCurrent() const {
    return currentQueue == this;
}

void SerialQueue::async(DispatchWork work) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopped) {
            m_jobs.push_back(std::move(work));
            m_cv.notify_one();
            return;
        }
    }
    runGuarded(work, m_label);
}

void SerialQueue::sync(DispatchWork work) {
    if (isCurrent()) {
        runGuarded(work, m_label);
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopped) {
            // Capturing locals by reference works because sync waits below until the job has set
            // the promise.
            m_jobs.push_back([&] {
                runGuarded(work, m_label);
                done.set_value();
            });
            m_cv.notify_one();
        } else {
            runGuarded(work, m_label);
            return;
        }
    }
    finished.wait();
}

void SerialQueue::run() {
    currentQueue = this;
    for (;;) {
        DispatchWork job;
        {
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [&] { return !m_jobs.empty() || m_stopping; });
            // Stopping alone does not end the loop; the queue must be empty too.
            if (m_jobs.empty())
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        runGuarded(job, m_label);
    }
}

void SerialQueue::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
        m_cv.notify_all();
    }
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id())
        m_thread.join();
    else if (m_thread.joinable())
        m_thread.detach();
    std::lock_guard lock(m_mutex);
    m_stopped = true;
}
