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
        // The run was ended by stop(), not by a fault of the tool.
        bool stopped = false;
        bool ok() const { return error.isEmpty(); }
    };

    virtual ~ProcessStatisticsTool() = default;
    // Runs the tool once and waits for it, so never on the main thread. Safe from any thread.
    virtual Output run() = 0;
    // Ends a run in progress at once and refuses later ones, so that quitting never waits for a
    // sample. Safe from any thread.
    virtual void stop() {}
};
