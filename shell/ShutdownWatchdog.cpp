/*
 * Runs a one-shot countdown on its own thread: arm() starts a timed wait, which disarm() or the
 * destructor cuts short and which otherwise ends the process.
 */
#include "shell/ShutdownWatchdog.h"

#include "foundation/Logging.h"

#include <unistd.h>

ShutdownWatchdog::~ShutdownWatchdog() {
    disarm();
}

void ShutdownWatchdog::arm(std::chrono::milliseconds bound, int exitStatus) {
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this, bound, exitStatus] {
        std::unique_lock lock(m_mutex);
        if (m_cv.wait_for(lock, bound, [this] { return m_disarmed; }))
            return;
        qCCritical(lcShell, "Shutdown: background work did not finish within %lld ms; exiting without it",
                   static_cast<long long>(bound.count()));
        // Whatever is stuck holds locks that destructors and exit handlers would wait on.
        ::_exit(exitStatus);
    });
}

void ShutdownWatchdog::disarm() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the waiting thread cannot miss it between testing the predicate
        // and going to sleep.
        m_disarmed = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}
