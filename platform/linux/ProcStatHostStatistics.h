#pragma once
// Processor ticks from the first "cpu" line of /proc/stat (all processors summed). Fields are
// user nice system idle iowait irq softirq steal: interrupts and steal count as system time,
// iowait as idle; nice is kept apart.

#include "platform/HostStatistics.h"

#include <QByteArray>
#include <QString>
#include <string_view>

class ProcStatHostStatistics : public HostStatistics {
public:
    // `root` is the file-system root that holds proc/stat.
    explicit ProcStatHostStatistics(const QString& root = QStringLiteral("/"));
    // One read into a stack buffer: sampled every few seconds, so it allocates nothing.
    std::optional<CpuTicks> cpuLoadInfo() override;

    // Parses the text of /proc/stat; nullopt when it has no complete "cpu" line.
    static std::optional<CpuTicks> parse(std::string_view stat);

private:
    QByteArray m_path;
};
