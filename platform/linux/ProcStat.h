#pragma once
// One process's line of /proc/<pid>/stat. Plain C++ with no Qt, so that the process-statistics
// tool shares it. The name field (in parentheses) may hold anything, spaces and ")" included, so
// the fields are read after the line's last ')'.

#include <optional>
#include <string>
#include <string_view>

struct ProcStat {
    int pid = 0;
    std::string name;
    char state = '?';
    int ppid = 0;
    // Clock ticks (sysconf(_SC_CLK_TCK)).
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    // Ticks after boot at which the process started; with the pid it names one process for good.
    unsigned long long starttime = 0;
    // The kernel's flags (PF_*); 0 when the field is not a number.
    unsigned long flags = 0;

    // A kernel thread never runs a program of its own, whatever it is named.
    bool isKernelThread() const { return (flags & 0x00200000UL) != 0; }

    static std::optional<ProcStat> parse(std::string_view line);
    // Reads <procRoot>/<pid>/stat; nullopt when it is gone or unreadable.
    static std::optional<ProcStat> read(const std::string& procRoot, int pid);
    // The same, relative to an open procfs root: a scan lists the root once and spares every
    // read the walk from the file-system root.
    static std::optional<ProcStat> readAt(int procRootFd, int pid);
    // The two halves of readAt, for a reader that keeps the file open between reads: the open
    // file (-1 when gone or not a regular file), and its line read again from the start.
    static int openAt(int procRootFd, int pid);
    static std::optional<ProcStat> readFrom(int fd, int pid);
    // The pid that a procfs entry's name is; 0 when it is not one.
    static int pidOfName(std::string_view name);
    // Opens a file for reading without ever waiting on it: non-blocking, and refused (-1) unless
    // it is a regular file, so a FIFO or device in a procfs tree is skipped.
    static int openRegularFile(const char* path);
    static int openRegularFileAt(int dirFd, const char* path);
};
