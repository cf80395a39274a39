#pragma once
// The process-statistics tool: a child process that measures every process over about a second
// and prints, per sample, a "Processes:" line, a "PID %CPU POWER" header and one line per process.

#include <QByteArray>
#include <QString>

class ProcessStatisticsTool {
public:
    struct Output {
        QByteArray data;
        // Empty when the tool ran and exited normally; otherwise why it failed.
        QString error;
        bool ok() const { return error.isEmpty(); }
    };

    virtual ~ProcessStatisticsTool() = default;
    // Runs the tool once and waits for it, so never on the main thread. Safe from any thread.
    virtual Output run() = 0;
};
