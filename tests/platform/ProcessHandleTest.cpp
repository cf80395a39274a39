/*
 * Starts real child processes and checks that a handle signals the process it was opened for and
 * not a later one with the same pid. The start time from /proc tells such processes apart, so each
 * test waits until it can be read and passes it to open() with the pid. The handle is then used
 * across the child's end and reaping.
 */
#include "platform/linux/ProcessHandle.h"

#include "platform/linux/ProcStat.h"
#include "support/TestChildren.h"

#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

unsigned long long startTime(pid_t pid) {
    const auto stat = ProcStat::read("/proc", pid);
    // Zero stands for a stat line that could not be read, which is why the tests wait for a
    // non-zero value before they open a handle.
    return stat ? stat->starttime : 0;
}

bool waitForEnd(const TestChildren& children, pid_t pid) {
    return QTest::qWaitFor([&] { return children.hasEnded(pid); }, 5000);
}

TEST(ProcessHandle, SignalsReachTheProcessItWasTakenFor) {
    TestChildren children;
    const pid_t child = children.start("/bin/sleep", {"60"});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return startTime(child) != 0; }, 5000));
    const auto handle = ProcessHandle::open(child, startTime(child));
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->isRunning());
    EXPECT_TRUE(handle->sendSignal(SIGTERM));
    ASSERT_TRUE(waitForEnd(children, child));
    // Ended but not reaped: nothing is running any more.
    EXPECT_FALSE(handle->isRunning());
    const int status = children.reap(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_FALSE(handle->sendSignal(SIGKILL));
}

TEST(ProcessHandle, AHandleIsRefusedForAProcessThatIsNoLongerTheOneSeen) {
    TestChildren children;
    const pid_t child = children.start("/bin/sleep", {"60"});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return startTime(child) != 0; }, 5000));
    // The pid is right but the start time is one clock tick off, which is enough for a refusal.
    EXPECT_FALSE(ProcessHandle::open(child, startTime(child) + 1));
    EXPECT_FALSE(ProcessHandle::open(0, 0));
    EXPECT_FALSE(ProcessHandle::open(-1, 0));
}

TEST(ProcessHandle, ANewcomerUnderAReusedPidIsNeverSignalled) {
    TestChildren children;
    const pid_t first = children.start("/bin/sleep", {"60"});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return startTime(first) != 0; }, 5000));
    const auto handle = ProcessHandle::open(first, startTime(first));
    ASSERT_TRUE(handle);
    ::kill(first, SIGKILL);
    // The kernel keeps the pid of an ended child taken until its parent reaps it, so the newcomer
    // could not get it before this.
    children.reap(first);

    const pid_t newcomer = children.start("/bin/sleep", {"60"}, first);
    if (newcomer != first)
        GTEST_SKIP() << "cannot choose a child's pid here";
    EXPECT_FALSE(handle->sendSignal(SIGKILL));
    EXPECT_FALSE(handle->sendSignal(SIGTERM));
    EXPECT_FALSE(handle->isRunning());
    EXPECT_FALSE(children.hasEnded(newcomer));
}

} // namespace
