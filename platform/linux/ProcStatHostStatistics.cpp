#include "platform/linux/ProcStatHostStatistics.h"

#include "foundation/BoundedFileReader.h"

#include <QDir>
#include <QFile>
#include <array>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <unistd.h>

ProcStatHostStatistics::ProcStatHostStatistics(const QString& root)
    : m_path(QFile::encodeName(
          QDir::cleanPath((root.isEmpty() ? QStringLiteral("/") : root) + QStringLiteral("/proc/stat")))) {}

std::optional<HostStatistics::CpuTicks> ProcStatHostStatistics::cpuLoadInfo() {
    // The summary line comes first; a few kilobytes always hold it. Read on the main thread (the
    // drop-down window's processor panel), so nothing in its place may make it wait.
    const BoundedFileReader::Result file =
        BoundedFileReader::read(m_path.constData(), 4096, BoundedFileReader::Overflow::Cut);
    if (!file.ok())
        return std::nullopt;
    return parse(std::string_view(file.data.constData(), size_t(file.data.size())));
}

std::optional<HostStatistics::CpuTicks> ProcStatHostStatistics::parse(std::string_view stat) {
    while (!stat.empty()) {
        const size_t end = stat.find('\n');
        std::string_view line = stat.substr(0, end);
        stat = end == std::string_view::npos ? std::string_view() : stat.substr(end + 1);
        if (!line.starts_with("cpu ") && !line.starts_with("cpu\t"))
            continue;
        line.remove_prefix(3);
        // user nice system idle are always there; iowait, irq, softirq and steal came later.
        std::array<quint64, 8> v{};
        size_t count = 0;
        while (count < v.size()) {
            const size_t start = line.find_first_not_of(" \t");
            if (start == std::string_view::npos)
                break;
            line.remove_prefix(start);
            const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), v[count]);
            if (error != std::errc() || (next != line.data() + line.size() && *next != ' ' && *next != '\t'))
                return std::nullopt;
            line.remove_prefix(size_t(next - line.data()));
            ++count;
        }
        if (count < 4)
            return std::nullopt;
        CpuTicks ticks;
        ticks.user = v[0];
        ticks.nice = v[1];
        ticks.system = v[2] + v[5] + v[6] + v[7];
        ticks.idle = v[3] + v[4];
        return ticks;
    }
    return std::nullopt;
}
