#include "platform/linux/LinuxProcessStatisticsTool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

LinuxProcessStatisticsTool::LinuxProcessStatisticsTool(QString program, QStringList arguments, int timeoutMs)
    : m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_timeoutMs(timeoutMs) {}

ProcessStatisticsTool::Output LinuxProcessStatisticsTool::run() {
    if (m_program.isEmpty())
        return {{}, QStringLiteral("The process-statistics tool is not installed")};

    QProcess process;
    process.setProgram(m_program);
    process.setArguments(m_arguments);
    // Nobody reads standard error, so it must not be a pipe that can fill up.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    const QDeadlineTimer deadline(m_timeoutMs);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(std::max<qint64>(1, deadline.remainingTime()))))
        return {{}, QStringLiteral("Cannot start %1: %2").arg(m_program, process.errorString())};

    QByteArray data;
    while (process.state() != QProcess::NotRunning) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0) {
            process.kill();
            process.waitForFinished(1000);
            return {{},
                    QStringLiteral("%1 did not finish within %2 ms and was stopped")
                        .arg(m_program)
                        .arg(m_timeoutMs)};
        }
        // Waiting for the exit also drains the pipe into QProcess's buffer as data arrives.
        process.waitForFinished(int(std::min<qint64>(remaining, 200)));
        data += process.readAllStandardOutput();
    }
    data += process.readAllStandardOutput();

    if (process.exitStatus() != QProcess::NormalExit)
        return {{}, QStringLiteral("%1 crashed").arg(m_program)};
    if (process.exitCode() != 0)
        return {{}, QStringLiteral("%1 exited with status %2").arg(m_program).arg(process.exitCode())};
    return {std::move(data), {}};
}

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
