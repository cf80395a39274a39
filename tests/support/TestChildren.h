#pragma once
// Child processes that a test starts and alone acts on. A child stays unreaped until reap() or
// the end of the test, so its pid cannot pass to anyone else while the test may still signal it.

#include <sys/types.h>
#include <vector>

class TestChildren {
public:
    TestChildren() = default;
    ~TestChildren();
    TestChildren(const TestChildren&) = delete;
    TestChildren& operator=(const TestChildren&) = delete;

    // Runs `program` with `arguments`; `pid` > 0 asks for that very pid (needs the privilege to
    // choose it, else fails). -1 on failure.
    pid_t start(const char* program, const std::vector<const char*>& arguments, pid_t pid = 0);
    // Waits for the child to end; its wait status, or -1 when it is not ours.
    int reap(pid_t pid);
    // The child has ended (it may be waiting to be reaped) without blocking.
    bool hasEnded(pid_t pid) const;
    // Kills and reaps every child still ours.
    void endAll();

private:
    std::vector<pid_t> m_children;
};
