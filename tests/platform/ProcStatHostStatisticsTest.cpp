/*
 * Feeds processor counters from fixture trees and literal text to the reader and checks how they
 * are folded into user, nice, system and idle ticks. Anything unusable must give an empty result
 * rather than zeros.
 */
#include "platform/linux/ProcStatHostStatistics.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString fixtureRoot(const char* name) {
    return QStringLiteral(KORVALEN_FIXTURES "/proc/") + name;
}

TEST(ProcStatHostStatistics, FieldsLandWhereTheyBelong) {
    // user 1000, nice 20, system 300, idle 40000, iowait 5, irq 6, softirq 70, steal 8.
    ProcStatHostStatistics stats(fixtureRoot("desktop"));
    const auto ticks = stats.cpuLoadInfo();
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->user, 1000u);
    EXPECT_EQ(ticks->nice, 20u);
    // Time spent on interrupts and stolen time count as system, 300 + 6 + 70 + 8 = 384, and iowait
    // counts as idle, 40005.
    EXPECT_EQ(ticks->system, 300u + 6u + 70u + 8u);
    EXPECT_EQ(ticks->idle, 40000u + 5u);
}

TEST(ProcStatHostStatistics, KernelWithOnlyFourFields) {
    ProcStatHostStatistics stats(fixtureRoot("old-kernel"));
    const auto ticks = stats.cpuLoadInfo();
    ASSERT_TRUE(ticks);
    EXPECT_EQ(ticks->user, 100u);
    EXPECT_EQ(ticks->nice, 2u);
    EXPECT_EQ(ticks->system, 30u);
    EXPECT_EQ(ticks->idle, 400u);
}

TEST(ProcStatHostStatistics, UnreadableStatisticsFail) {
    EXPECT_FALSE(ProcStatHostStatistics(fixtureRoot("garbage")).cpuLoadInfo());
    EXPECT_FALSE(ProcStatHostStatistics(fixtureRoot("no-such-tree")).cpuLoadInfo());
    // A single core's line does not stand in for the total, and three fields are one short of the
    // minimum.
    EXPECT_FALSE(ProcStatHostStatistics::parse("cpu0 1 2 3 4\n"));
    EXPECT_FALSE(ProcStatHostStatistics::parse("cpu  1 2 3\n"));
    EXPECT_FALSE(ProcStatHostStatistics::parse(""));
}

TEST(ProcStatHostStatistics, FifoInPlaceOfStatIsNotWaitedOn) {
    // Read on the main thread when the drop-down window opens: it must fail at once.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("proc"));
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("proc/stat")).constData(), 0600), 0);
    EXPECT_FALSE(ProcStatHostStatistics(dir.path()).cpuLoadInfo());
}

} // namespace
