#include "platform/linux/ProcStat.h"

#include "platform/linux/ProcCpuSampler.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

const char* const tail = " 20 0 1 0 7000 1000 100 18446744073709551615 1 1 0 0 0\n";

struct StatCase {
    const char* name;
    std::string line;
    bool valid;
    std::string processName;
    char state;
    int ppid;
};

void PrintTo(const StatCase& c, std::ostream* os) {
    *os << c.name;
}

class ProcStatParse : public ::testing::TestWithParam<StatCase> {};

TEST_P(ProcStatParse, ReadsTheFieldsAfterTheLastParenthesis) {
    const StatCase& c = GetParam();
    const auto stat = ProcStat::parse(c.line);
    ASSERT_EQ(stat.has_value(), c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(stat->pid, 42);
    EXPECT_EQ(stat->name, c.processName);
    EXPECT_EQ(stat->state, c.state);
    EXPECT_EQ(stat->ppid, c.ppid);
    EXPECT_EQ(stat->utime, 300u);
    EXPECT_EQ(stat->stime, 45u);
    EXPECT_EQ(stat->starttime, 7000u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProcStatParse,
    ::testing::Values(
        StatCase{"Plain", std::string("42 (bash) S 1 42 42 0 -1 4194560 10 0 0 0 300 45 0 0") + tail, true,
                 "bash", 'S', 1},
        StatCase{"ParenthesesAndSpaces",
                 std::string("42 (a) (b) S 9 ) R 7 42 42 0 -1 0 1 0 0 0 300 45 0 0") + tail, true,
                 "a) (b) S 9 ", 'R', 7},
        StatCase{"EmptyName", std::string("42 () Z 3 42 42 0 -1 0 1 0 0 0 300 45 0 0") + tail, true, "", 'Z',
                 3},
        StatCase{"Truncated", "42 (bash) S 1 42 42 0 -1 4194560 10 0 0 0 300", false, "", '?', 0},
        StatCase{"NoParentheses", std::string("42 bash S 1 42 42 0 -1 0 1 0 0 0 300 45 0 0") + tail, false,
                 "", '?', 0},
        StatCase{"BadNumber", std::string("42 (bash) S x 42 42 0 -1 0 1 0 0 0 300 45 0 0") + tail, false, "",
                 '?', 0},
        StatCase{"BadPid", std::string("4x2 (bash) S 1 42 42 0 -1 0 1 0 0 0 300 45 0 0") + tail, false, "",
                 '?', 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcStat, TellsKernelThreadsByTheirFlags) {
    // kthreadd's flags 0x208040 hold PF_KTHREAD; a shell's 0x400100 do not.
    const auto kernel =
        ProcStat::parse(std::string("2 (kthreadd) S 0 0 0 0 -1 2129984 0 0 0 0 0 0 0 0") + tail);
    const auto shell =
        ProcStat::parse(std::string("42 (bash) S 1 42 42 0 -1 4194560 10 0 0 0 300 45 0 0") + tail);
    ASSERT_TRUE(kernel && shell);
    EXPECT_TRUE(kernel->isKernelThread());
    EXPECT_FALSE(shell->isKernelThread());
}

TEST(ProcCpuSampler, MeasuresTheIntervalOfProcessesSeenTwice) {
    const ProcCpuSampler sampler("/nonexistent", 100);
    ProcCpuSampler::Snapshot before{1000.0, {{1, 10, 500}, {2, 20, 100}, {3, 30, 0}, {4, 40, 900}}};
    // 1: 50 ticks in 2 s; 2: idle; 3: ended; 4: the pid now names a process started later; 5: new.
    ProcCpuSampler::Snapshot after{1002.0, {{1, 10, 550}, {2, 20, 100}, {4, 99000, 10}, {5, 99100, 4}}};
    const auto rows = sampler.between(before, after);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].pid, 1);
    EXPECT_DOUBLE_EQ(rows[0].cpu, 25.0);
    EXPECT_DOUBLE_EQ(rows[0].power, 0.25 * ProcCpuSampler::wattsPerBusyCore);
    EXPECT_EQ(rows[1].pid, 2);
    EXPECT_DOUBLE_EQ(rows[1].cpu, 0.0);
}

TEST(ProcCpuSampler, FirstSampleIsTheLifetimeAverage) {
    const ProcCpuSampler sampler("/nonexistent", 100);
    // Started at 100 s (10000 ticks), 200 s ago, 100 s of processor time.
    const auto rows = sampler.sinceStart({300.0, {{7, 10000, 10000}}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].cpu, 50.0);
}

TEST(ProcCpuSampler, FormatsHighestPowerFirst) {
    const std::string text = ProcCpuSampler::format({{5, 1.0, 0.03}, {17, 80.0, 2.4}, {3, 1.0, 0.03}});
    EXPECT_EQ(text, "Processes: 3 total\n"
                    "PID      %CPU   POWER\n"
                    "17       80.0   2.40\n"
                    "3        1.0    0.03\n"
                    "5        1.0    0.03\n");
}

TEST(ProcCpuSampler, ReadsAFixtureTree) {
    const ProcCpuSampler sampler(KORVALEN_FIXTURES "/workspace/proc", 100);
    const auto snapshot = sampler.take();
    EXPECT_DOUBLE_EQ(snapshot.uptime, 5000.0);
    EXPECT_EQ(snapshot.processes.size(), 11u);
    bool weird = false;
    for (const auto& p : snapshot.processes)
        weird = weird || (p.pid == 200 && p.ticks == 15 && p.starttime == 200000);
    EXPECT_TRUE(weird);
}

} // namespace
