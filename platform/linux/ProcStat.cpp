/*
 * Opens, reads and parses a process's stat line, and reports failure as nullopt, -1 or 0. read()
 * and readAt() differ in how they reach the file; both then pass it to readFrom(), which hands the
 * text to parse(), and close it. A caller of openAt() owns the descriptor instead and may call
 * readFrom() on it repeatedly.
 */
#include "platform/linux/ProcStat.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Succeeds when the whole text is one number: "12x", " 12" and an empty text all fail.
template <typename T>
bool toNumber(std::string_view text, T& value) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}
} // namespace

std::optional<ProcStat> ProcStat::parse(std::string_view line) {
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;

    ProcStat stat;
    std::string_view pidText = line.substr(0, open);
    while (!pidText.empty() && pidText.back() == ' ')
        pidText.remove_suffix(1);
    if (!toNumber(pidText, stat.pid))
        return std::nullopt;
    // For "7 (a) b) S 1 ..." the name is "a) b" and the fields begin at S.
    stat.name = std::string(line.substr(open + 1, close - open - 1));

    // Fields 3 onwards: state, ppid, ..., flags (9), ..., utime (14), stime (15), ..., starttime (22).
    std::array<std::string_view, 20> fields;
    std::size_t count = 0;
    std::string_view rest = line.substr(close + 1);
    std::size_t i = 0;
    while (i < rest.size() && count < fields.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\n'))
            ++i;
        const std::size_t start = i;
        while (i < rest.size() && rest[i] != ' ' && rest[i] != '\n')
            ++i;
        if (i > start)
            fields[count++] = rest.substr(start, i - start);
    }
    // Fewer than 20 fields means that the line stops before starttime.
    if (count < fields.size() || fields[0].size() != 1)
        return std::nullopt;
    stat.state = fields[0][0];
    if (!toNumber(fields[6], stat.flags))
        stat.flags = 0;
    // Field n of the line sits at index n - 3, so utime (14) is fields[11] and starttime (22) is
    // fields[19].
    if (!toNumber(fields[1], stat.ppid) || !toNumber(fields[11], stat.utime) ||
        !toNumber(fields[12], stat.stime) || !toNumber(fields[19], stat.starttime))
        return std::nullopt;
    return stat;
}

int ProcStat::openRegularFile(const char* path) {
    return openRegularFileAt(AT_FDCWD, path);
}

int ProcStat::openRegularFileAt(int dirFd, const char* path) {
    // O_NONBLOCK has to be set before the file's type is known, since a plain open of a FIFO for
    // reading waits for a writer.
    const int fd = ::openat(dirFd, path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    // Tested on the descriptor rather than the path, so the file checked is the file read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<ProcStat> ProcStat::readFrom(int fd, int pid) {
    if (fd < 0)
        return std::nullopt;
    // A stat line is a few hundred bytes; the name is at most 64.
    char buffer[4096];
    // Reading at offset 0 leaves the file position alone, so a kept descriptor needs no seek
    // before its next read.
    const ssize_t size = ::pread(fd, buffer, sizeof buffer, 0);
    if (size <= 0)
        return std::nullopt;
    auto stat = parse(std::string_view(buffer, std::size_t(size)));
    if (stat && stat->pid != pid)
        return std::nullopt;
    return stat;
}

std::optional<ProcStat> ProcStat::read(const std::string& procRoot, int pid) {
    const std::string path = procRoot + "/" + std::to_string(pid) + "/stat";
    const int fd = openRegularFile(path.c_str());
    auto stat = readFrom(fd, pid);
    if (fd >= 0)
        ::close(fd);
    return stat;
}

int ProcStat::openAt(int procRootFd, int pid) {
    char path[32];
    std::snprintf(path, sizeof path, "%d/stat", pid);
    return openRegularFileAt(procRootFd, path);
}

std::optional<ProcStat> ProcStat::readAt(int procRootFd, int pid) {
    const int fd = openAt(procRootFd, pid);
    auto stat = readFrom(fd, pid);
    if (fd >= 0)
        ::close(fd);
    return stat;
}

// "42" gives 42; "self", "42a", "-3", "0" and a number too large for an int give 0.
int ProcStat::pidOfName(std::string_view name) {
    int pid = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, pid);
    return ec == std::errc() && ptr == end && pid > 0 ? pid : 0;
}
