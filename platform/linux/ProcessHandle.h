#pragma once
// A handle on one process (a Linux pidfd), taken when the process was seen. Signals sent through
// it reach that process or nobody: once it has ended, a newcomer that reuses its pid is never hit.

#include <QString>
#include <memory>
#include <sys/types.h>

class ProcessHandle {
public:
    // Null when the process is gone, or when `pid` under `procRoot` no longer started
    // at `startTime` (clock ticks after boot), that is, the pid already names another process.
    static std::shared_ptr<ProcessHandle> open(pid_t pid, unsigned long long startTime,
                                               const QString& procRoot = QStringLiteral("/proc"));
    ~ProcessHandle();
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    pid_t pid() const { return m_pid; }
    // True when the signal was delivered to this very process.
    bool sendSignal(int signal) const;
    // The process has not ended (a zombie not yet reaped counts as ended).
    bool isRunning() const;

private:
    ProcessHandle(int fd, pid_t pid, QString procRoot, unsigned long long startTime);

    const int m_fd;
    const pid_t m_pid;
    const QString m_procRoot;
    const unsigned long long m_startTime;
};
