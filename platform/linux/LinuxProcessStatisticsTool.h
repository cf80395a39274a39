#pragma once
// Runs the process-statistics tool (korvalen-procstat, installed with the application) as a child
// process: its output is read while it runs, so no amount of it can fill the pipe and stall both
// sides, and a run that outlasts the timeout is killed.

#include "platform/ProcessStatisticsTool.h"

#include <QStringList>
#include <mutex>

class LinuxProcessStatisticsTool : public ProcessStatisticsTool {
public:
    static constexpr int defaultTimeoutMs = 10000;

    // `program` is an absolute path fixed by the application, run with no shell.
    explicit LinuxProcessStatisticsTool(QString program, QStringList arguments = {},
                                        int timeoutMs = defaultTimeoutMs);

    Output run() override;
    void stop() override;

    // The tool beside the application (the build tree), else in ../libexec/korvalen; empty when
    // neither exists.
    static QString installedToolPath();

private:
    QString m_program;
    QStringList m_arguments;
    int m_timeoutMs;
    // The running child as a pidfd, so that stop() from another thread can only ever kill that
    // child, even after it has been reaped and its pid reused.
    std::mutex m_mutex;
    int m_childFd = -1;
    bool m_stopped = false;
};
