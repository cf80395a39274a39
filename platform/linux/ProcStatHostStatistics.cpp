#include "platform/linux/ProcStatHostStatistics.h"

#include <QDir>
#include <QFile>
#include <array>

ProcStatHostStatistics::ProcStatHostStatistics(QString root)
    : m_path(QDir::cleanPath((root.isEmpty() ? QStringLiteral("/") : root) + QStringLiteral("/proc/stat"))) {}

std::optional<HostStatistics::CpuTicks> ProcStatHostStatistics::cpuLoadInfo() {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The summary line comes first; a few kilobytes always hold it.
    return parse(file.read(8192));
}

std::optional<HostStatistics::CpuTicks> ProcStatHostStatistics::parse(const QByteArray& stat) {
    for (const QByteArray& line : stat.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.isEmpty() || fields.front() != "cpu")
            continue;
        // user nice system idle are always there; iowait, irq, softirq and steal came later.
        std::array<quint64, 8> v{};
        const qsizetype count = std::min<qsizetype>(fields.size() - 1, qsizetype(v.size()));
        if (count < 4)
            return std::nullopt;
        for (qsizetype i = 0; i < count; ++i) {
            bool ok = false;
            v[size_t(i)] = fields[i + 1].toULongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
        CpuTicks ticks;
        ticks.user = v[0];
        ticks.nice = v[1];
        ticks.system = v[2] + v[5] + v[6] + v[7];
        ticks.idle = v[3] + v[4];
        return ticks;
    }
    return std::nullopt;
}
