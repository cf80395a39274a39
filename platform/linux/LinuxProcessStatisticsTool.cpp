/*
 * Runs one child process per call, blocking the calling thread, and returns either its whole
 * standard output or an error text. run() publishes the child as a descriptor under the mutex, and
 * stop(), called from another thread, uses it to kill the child. The stopped flag is not reset, so
 * after stop() every later run returns at once. Runs on one object must not overlap, as there is
 * room for a single child.
 */
#include "platform/linux/LinuxProcessStatisticsTool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
ProcessStatisticsTool::Output stoppedOutput(const QString& program) {
    ProcessStatisticsTool::Output output{{}, QStringLiteral("%1 was stopped").arg(program)};
    output.stopped = true;
    return output;
}
} // namespace

LinuxProcessStatisticsTool::LinuxProcessStatisticsTool(QString program, QStringList arguments, int timeoutMs)
    : m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_timeoutMs(timeoutMs) {}

ProcessStatisticsTool::Output LinuxProcessStatisticsTool::run() {
    if (m_program.isEmpty())
        return {{}, QStringLiteral("The process-statistics tool is not installed")};
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return stoppedOutput(m_program);
    }

    QProcess process;
    process.setProgram(m_program);
    process.setArguments(m_arguments);
    // Nobody reads standard error, so it must not be a pipe that can fill up.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    // One deadline covers both start and run: with 10000 ms, a start that takes 200 ms leaves 9800
    // ms for the output.
    const QDeadlineTimer deadline(m_timeoutMs);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(std::max<qint64>(1, deadline.remainingTime()))))
        return {{}, QStringLiteral("Cannot start %1: %2").arg(m_program, process.errorString())};
    {
        std::lock_guard lock(m_mutex);
        // Not reaped before this thread waits for it, so the pid still names our child here.
        m_childFd = int(::syscall(SYS_pidfd_open, pid_t(process.processId()), 0));
        // stop() may have come after the check above but before there was a descriptor to signal.
        // It could then set just the flag, so the kill is made up for here.
        if (m_stopped && m_childFd >= 0)
            ::syscall(SYS_pidfd_send_signal, m_childFd, SIGKILL, nullptr, 0);
    }
    // Closing and resetting under the lock keeps stop() from signalling a descriptor number that
    // has been closed and perhaps reused. The flag is read in the same step.
    const auto forgetChild = [this] {
        std::lock_guard lock(m_mutex);
        if (m_childFd >= 0)
            ::close(m_childFd);
        m_childFd = -1;
        return m_stopped;
    };

    QByteArray data;
    while (process.state() != QProcess::NotRunning) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0) {
            process.kill();
            process.waitForFinished(1000);
            forgetChild();
            return {{},
                    QStringLiteral("%1 did not finish within %2 ms and was stopped")
                        .arg(m_program)
                        .arg(m_timeoutMs)};
        }
        // Waiting for the exit also drains the pipe into QProcess's buffer as data arrives, and
        // wakes at once when stop() kills the child: no need to wake in between.
        process.waitForFinished(int(remaining));
        data += process.readAllStandardOutput();
    }
    // Picks up what is still buffered, including everything from a child that ended before the
    // loop was entered.
    data += process.readAllStandardOutput();
    // Checked before the exit status, since a child killed by stop() would otherwise be reported
    // as crashed.
    if (forgetChild())
        return stoppedOutput(m_program);

    if (process.exitStatus() != QProcess::NormalExit)
        return {{}, QStringLiteral("%1 crashed").arg(m_program)};
    if (process.exitCode() != 0)
        return {{}, QStringLiteral("%1 exited with status %2").arg(m_program).arg(process.exitCode())};
    return {std::move(data), {}};
}

void LinuxProcessStatisticsTool::stop() {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    if (m_childFd >= 0)
        ::syscall(SYS_pidfd_send_signal, m_childFd, SIGKILL, nullptr, 0);
}

// The canonical path resolves symbolic links and the ".." of the second candidate.
QString LinuxProcessStatisticsTool::installedToolPath() {
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {dir + QStringLiteral("/korvalen-procstat"),
                                     dir + QStringLiteral("/../libexec/korvalen/korvalen-procstat")}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return {};
}
