#include "shell/ShutdownWatchdog.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Background work stuck past the bound: the process ends with the quit's status all the same.
TEST(ShutdownWatchdogDeathTest, StuckWorkEndsTheProcessWithItsStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ShutdownWatchdog watchdog;
            watchdog.arm(std::chrono::milliseconds(50), 3);
            std::this_thread::sleep_for(std::chrono::seconds(30)); // the stuck wait
        },
        ::testing::ExitedWithCode(3), "did not finish within 50 ms");
}

TEST(ShutdownWatchdog, WorkDoneInTimeDisarmsIt) {
    ShutdownWatchdog watchdog;
    watchdog.arm(std::chrono::seconds(30), 3);
    watchdog.disarm();
    SUCCEED();
}

} // namespace
