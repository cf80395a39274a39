/*
 * Turns the processor-time counters under a procfs root into percentages of one core and estimated
 * watts. take() lists the root and pairs the counters with an uptime reading; sinceStart() divides
 * them by each process's age, between() by the time separating two snapshots, and format() prints
 * the rows of either. The sampler holds just the root and the tick rate, so what carries over from
 * one take() to the next is the caller's StatFiles, whose descriptors readKept() fills and
 * replaces.
 */
#include "platform/linux/ProcCpuSampler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <unordered_map>

namespace {
double readUptime(const std::string& procRoot) {
    const int fd = ProcStat::openRegularFile((procRoot + "/uptime").c_str());
    if (fd >= 0) {
        char buffer[128];
        // One byte is held back for the terminator that sscanf needs.
        const ssize_t size = ::read(fd, buffer, sizeof buffer - 1);
        ::close(fd);
        if (size > 0) {
            buffer[size] = '\0';
            double value = 0;
            if (std::sscanf(buffer, "%lf", &value) == 1)
                return value;
        }
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Uses the kept descriptor while it still yields this pid's line, else opens the file anew. The
// new descriptor is stored if it parsed and there is room, otherwise closed here, so it ends up
// owned by the map or by nobody.
std::optional<ProcStat> readKept(std::unordered_map<int, int>& fds, std::size_t limit, int rootFd, int pid) {
    if (auto kept = fds.find(pid); kept != fds.end()) {
        if (auto stat = ProcStat::readFrom(kept->second, pid))
            return stat;
        // Ended, and perhaps another process under the same pid since.
        ::close(kept->second);
        // Must go before the emplace below, which leaves an existing key as it is and would lose
        // the new descriptor.
        fds.erase(kept);
    }
    const int fd = ProcStat::openAt(rootFd, pid);
    auto stat = ProcStat::readFrom(fd, pid);
    if (stat && fds.size() < limit)
        fds.emplace(pid, fd);
    else if (fd >= 0)
        ::close(fd);
    return stat;
}

// Percent of one processor, so several busy threads can pass 100: 150 ticks in 1 s at 100 ticks a
// second give 150.
double share(double ticks, double seconds, double ticksPerSecond) {
    if (seconds <= 0)
        return 0;
    return 100.0 * ticks / ticksPerSecond / seconds;
}
} // namespace

ProcCpuSampler::ProcCpuSampler(std::string procRoot, long ticksPerSecond)
    : m_procRoot(std::move(procRoot))
    , m_ticksPerSecond(double(ticksPerSecond > 0 ? ticksPerSecond : ::sysconf(_SC_CLK_TCK))) {
    if (m_ticksPerSecond <= 0)
        m_ticksPerSecond = 100;
}

ProcCpuSampler::StatFiles::StatFiles() {
    // With a soft limit of 1024, 960 files are kept; with 64 or fewer m_limit stays 0 and none
    // are.
    rlimit limit{};
    // Room left for what else the process opens.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur > 64)
        m_limit = std::size_t(std::min<rlim_t>(limit.rlim_cur - 64, 65536));
}

ProcCpuSampler::StatFiles::~StatFiles() {
    for (const auto& [pid, fd] : m_fds)
        ::close(fd);
}

ProcCpuSampler::Snapshot ProcCpuSampler::take(StatFiles* files) const {
    Snapshot snapshot;
    DIR* dir = ::opendir(m_procRoot.c_str());
    if (dir) {
        snapshot.processes.reserve(512);
        while (const dirent* entry = ::readdir(dir)) {
            const int pid = ProcStat::pidOfName(entry->d_name);
            if (pid == 0)
                continue;
            // A process that ends between the listing and the read is simply not in the sample.
            if (auto stat = files ? readKept(files->m_fds, files->m_limit, ::dirfd(dir), pid)
                                  : ProcStat::readAt(::dirfd(dir), pid))
                snapshot.processes.push_back({pid, stat->starttime, stat->utime + stat->stime});
        }
        ::closedir(dir);
    }
    // Reached even when the root cannot be opened: the snapshot then has a time and no processes.
    snapshot.uptime = readUptime(m_procRoot);
    return snapshot;
}

std::vector<ProcCpuSampler::Row> ProcCpuSampler::sinceStart(const Snapshot& snapshot) const {
    std::vector<Row> rows;
    rows.reserve(snapshot.processes.size());
    for (const Process& p : snapshot.processes) {
        // At 100 ticks a second, an uptime of 500 s and a start at tick 30000 give an age of 200
        // s; 1000 ticks used are then 5 %, or 0.15 W.
        const double age = snapshot.uptime - double(p.starttime) / m_ticksPerSecond;
        const double cpu = share(double(p.ticks), age, m_ticksPerSecond);
        rows.push_back({p.pid, cpu, cpu / 100.0 * wattsPerBusyCore});
    }
    return rows;
}

std::vector<ProcCpuSampler::Row> ProcCpuSampler::between(const Snapshot& before,
                                                         const Snapshot& after) const {
    std::unordered_map<int, const Process*> earlier;
    earlier.reserve(before.processes.size());
    for (const Process& p : before.processes)
        earlier.emplace(p.pid, &p);
    const double seconds = after.uptime - before.uptime;
    std::vector<Row> rows;
    rows.reserve(after.processes.size());
    for (const Process& p : after.processes) {
        // The tick comparison also keeps the unsigned subtraction below from wrapping.
        auto it = earlier.find(p.pid);
        // A pid reused within the interval is another process: no interval to measure.
        if (it == earlier.end() || it->second->starttime != p.starttime || p.ticks < it->second->ticks)
            continue;
        const double cpu = share(double(p.ticks - it->second->ticks), seconds, m_ticksPerSecond);
        rows.push_back({p.pid, cpu, cpu / 100.0 * wattsPerBusyCore});
    }
    return rows;
}

std::string ProcCpuSampler::format(std::vector<Row> rows) {
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.power != b.power ? a.power > b.power : a.pid < b.pid;
    });
    std::string text;
    text.reserve(64 + rows.size() * 28);
    char line[96];
    std::snprintf(line, sizeof line, "Processes: %zu total\nPID      %%CPU   POWER\n", rows.size());
    text += line;
    for (const Row& row : rows) {
        std::snprintf(line, sizeof line, "%-8d %-6.1f %.2f\n", row.pid, row.cpu, row.power);
        text += line;
    }
    return text;
}
