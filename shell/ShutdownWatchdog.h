#pragma once
// Bounds the last part of shutdown: once armed, the process ends with the given status if it is
// still running after the bound, so that background work stuck in a read can neither keep a
// terminated instance alive nor make it block every later launch.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class ShutdownWatchdog {
public:
    ShutdownWatchdog() = default;
    ~ShutdownWatchdog();
    ShutdownWatchdog(const ShutdownWatchdog&) = delete;
    ShutdownWatchdog& operator=(const ShutdownWatchdog&) = delete;

    void arm(std::chrono::milliseconds bound, int exitStatus);
    void disarm();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_disarmed = false;
    std::thread m_thread;
};
