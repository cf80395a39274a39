/*
 * Starts children through clone3 and keeps their pids in m_children until they are reaped. That
 * list is the record of ownership: reap() and hasEnded() look a pid up there first, and a missing
 * one gives -1 or counts as ended. The destructor kills and reaps whatever is left.
 */
#include "TestChildren.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <linux/sched.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

TestChildren::~TestChildren() {
    endAll();
}

pid_t TestChildren::start(const char* program, const std::vector<const char*>& arguments, pid_t pid) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);

    struct clone_args args;
    std::memset(&args, 0, sizeof(args));
    args.exit_signal = SIGCHLD;
    pid_t wanted = pid;
    // set_tid points at an array of one pid, so `wanted` has to live through the call.
    if (pid > 0) {
        args.set_tid = reinterpret_cast<std::uintptr_t>(&wanted);
        args.set_tid_size = 1;
    }
    const long child = ::syscall(SYS_clone3, &args, sizeof(args));
    if (child == 0) {
        ::execv(program, argv.data());
        ::_exit(127);
    }
    if (child < 0)
        return -1;
    m_children.push_back(pid_t(child));
    return pid_t(child);
}

int TestChildren::reap(pid_t pid) {
    auto it = std::find(m_children.begin(), m_children.end(), pid);
    if (it == m_children.end())
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_children.erase(it);
    return status;
}

bool TestChildren::hasEnded(pid_t pid) const {
    if (std::find(m_children.begin(), m_children.end(), pid) == m_children.end())
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program name in parentheses may itself hold a ')', so the last one counts: in "7 (a) b)
    // Z 1" the state Z stands two characters after it.
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' ||
           line[close + 2] == 'X';
}

void TestChildren::endAll() {
    // Walks a copy, because reap() erases from m_children.
    for (pid_t pid : std::vector<pid_t>(m_children)) {
        // Still unreaped, so the pid is still this child's.
        ::kill(pid, SIGKILL);
        reap(pid);
    }
}
