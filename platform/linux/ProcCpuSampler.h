#pragma once
// What the process-statistics tool measures: snapshots of every process's processor time under a
// procfs root, and the tool's text for one sample. Plain C++ with no Qt, shared by the tool.
//
// The power figure is an estimate from processor time alone: the share of one processor that the
// process kept busy, times the nominal draw of one fully busy core of a laptop processor
// (wattsPerBusyCore: a 15 W four-core mobile part gives a little under 4 W a core at full load,
// less the package's idle floor). It leaves out the display, the disks, the radios and the
// graphics processor, which procfs cannot attribute to a process.

#include "platform/linux/ProcStat.h"

#include <string>
#include <unordered_map>
#include <vector>

class ProcCpuSampler {
public:
    static constexpr double wattsPerBusyCore = 3.0;

    struct Process {
        int pid;
        unsigned long long starttime;
        unsigned long long ticks;
    };
    struct Snapshot {
        // Seconds since boot, from <procRoot>/uptime when it is read, else from a steady clock.
        double uptime = 0;
        std::vector<Process> processes;
    };
    struct Row {
        int pid;
        double cpu;
        double power;
    };

    // The stat files of one snapshot kept open for the next, so that reading a process again
    // needs neither an open nor a close (the tool's two snapshots a second apart). A file whose
    // process has ended reads nothing, and a process under a reused pid is opened anew. Bounded
    // below the open-file limit; beyond it files are opened and closed as without.
    class StatFiles {
    public:
        StatFiles();
        ~StatFiles();
        StatFiles(const StatFiles&) = delete;
        StatFiles& operator=(const StatFiles&) = delete;

    private:
        friend class ProcCpuSampler;
        std::unordered_map<int, int> m_fds;
        std::size_t m_limit = 0;
    };

    explicit ProcCpuSampler(std::string procRoot = "/proc", long ticksPerSecond = 0);

    Snapshot take(StatFiles* files = nullptr) const;
    // Each process's use over its lifetime (the tool's first sample, like a first screen of top).
    std::vector<Row> sinceStart(const Snapshot& snapshot) const;
    // Each process present in both snapshots (the same pid and start time), over the interval.
    std::vector<Row> between(const Snapshot& before, const Snapshot& after) const;
    // "Processes: N total", the "PID %CPU POWER" header, one line a row, highest power first.
    static std::string format(std::vector<Row> rows);

private:
    std::string m_procRoot;
    double m_ticksPerSecond;
};
