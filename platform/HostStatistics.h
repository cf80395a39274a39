#pragma once
// The kernel's cumulative processor ticks, summed over all processors.

#include <QtGlobal>
#include <optional>

class HostStatistics {
public:
    struct CpuTicks {
        quint64 user = 0;
        quint64 system = 0;
        quint64 idle = 0;
        quint64 nice = 0;
    };
    virtual ~HostStatistics() = default;
    // nullopt when the statistics could not be read.
    virtual std::optional<CpuTicks> cpuLoadInfo() = 0;
};
