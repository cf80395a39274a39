#include "platform/linux/ProcessHandle.h"

#include "platform/linux/ProcStat.h"

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
int pidfdOpen(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool startedAt(const QString& procRoot, pid_t pid, unsigned long long startTime) {
    const auto stat = ProcStat::read(procRoot.toStdString(), pid);
    return stat && stat->starttime == startTime && stat->state != 'Z' && stat->state != 'X';
}
} // namespace

std::shared_ptr<ProcessHandle> ProcessHandle::open(pid_t pid, unsigned long long startTime,
                                                   const QString& procRoot) {
    if (pid <= 0)
        return nullptr;
    const int fd = pidfdOpen(pid);
    if (fd < 0)
        return nullptr;
    // The pidfd names whatever runs under the pid now; only if that is still the process that was
    // seen (same start time, read after the open) does the handle stand for it.
    if (!startedAt(procRoot, pid, startTime)) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<ProcessHandle>(new ProcessHandle(fd, pid, procRoot, startTime));
}

ProcessHandle::ProcessHandle(int fd, pid_t pid, QString procRoot, unsigned long long startTime)
    : m_fd(fd)
    , m_pid(pid)
    , m_procRoot(std::move(procRoot))
    , m_startTime(startTime) {}

ProcessHandle::~ProcessHandle() {
    ::close(m_fd);
}

bool ProcessHandle::sendSignal(int signal) const {
    return ::syscall(SYS_pidfd_send_signal, m_fd, signal, nullptr, 0) == 0;
}

bool ProcessHandle::isRunning() const {
    // A zombie still accepts signals through its pidfd; it has ended all the same.
    return sendSignal(0) && startedAt(m_procRoot, m_pid, m_startTime);
}
