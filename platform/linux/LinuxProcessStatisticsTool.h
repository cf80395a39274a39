#pragma once
// Runs the process-statistics tool (korvalen-procstat, installed with the application) as a child
// process: its output is read while it runs, so no amount of it can fill the pipe and stall both
// sides, and a run that outlasts the timeout is killed.

#include "platform/ProcessStatisticsTool.h"

#include <QStringList>

class LinuxProcessStatisticsTool : public ProcessStatisticsTool {
public:
    static constexpr int defaultTimeoutMs = 10000;

    // `program` is an absolute path fixed by the application, run with no shell.
    explicit LinuxProcessStatisticsTool(QString program, QStringList arguments = {},
                                        int timeoutMs = defaultTimeoutMs);

    Output run() override;

    // The tool beside the application (the build tree), else in ../libexec/korvalen; empty when
    // neither exists.
    static QString installedToolPath();

private:
    QString m_program;
    QStringList m_arguments;
    int m_timeoutMs;
};
