/*
 * Covers the path from one stat line to a processor usage table. ProcStat::parse turns a line into
 * fields; ProcCpuSampler takes snapshots of a process tree, compares two of them or averages one
 * since each process started, and formats the rows. The calculations are tested on hand-made
 * snapshots, the reading on a fixture tree and on a temporary one that changes between two
 * snapshots.
 */
#include "platform/linux/ProcStat.h"

#include "platform/linux/ProcCpuSampler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace {

// Continues a line from the priority field on; 7000 is the start time. The long number is the
// largest unsigned 64-bit value, which a signed parse would not hold.
const char* const tail = " 20 0 1 0 7000 1000 100 18446744073709551615 1 1 0 0 0\n";

struct StatCase {
    const char* name;
    std::string line;
    bool valid;
    std::string processName;
    char state;
    int ppid;
};

// GoogleTest finds this by argument lookup and shows the case's name instead of the raw bytes of
// the struct.
void PrintTo(const StatCase& c, std::ostream* os) {
    *os << c.name;
}

class ProcStatParse : public ::testing::TestWithParam<StatCase> {};

TEST_P(ProcStatParse, ReadsTheFieldsAfterTheLastParenthesis) {
    const StatCase& c = GetParam();
    const auto stat = ProcStat::parse(c.line);
    ASSERT_EQ(stat.has_value(), c.valid);
    // An empty optional has no fields to compare.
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

// The name runs from the first opening to the last closing parenthesis: "42 (a) (b) S 9 ) R 7"
// gives "a) (b) S 9 ", then state R and parent 7. "Truncated" stops before the system time, and
// "4x2" must be refused, not read as 4.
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

// The line holds the flags in decimal: 2129984 is 0x208040, with bit 0x200000 set, and 4194560 is
// 0x400100, without it.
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
    // Entries are pid, start time and ticks; the leading number is the uptime in seconds.
    ProcCpuSampler::Snapshot before{1000.0, {{1, 10, 500}, {2, 20, 100}, {3, 30, 0}, {4, 40, 900}}};
    // 1: 50 ticks in 2 s; 2: idle; 3: ended; 4: the pid now names a process started later; 5: new.
    ProcCpuSampler::Snapshot after{1002.0, {{1, 10, 550}, {2, 20, 100}, {4, 99000, 10}, {5, 99100, 4}}};
    // Pid 1 used 550 - 500 = 50 ticks, 0.5 s at 100 ticks a second, over 2 s: 25 %. Pid 4 must be
    // matched by start time too, or its difference would be 10 - 900.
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
    // Equal power falls back to the lower pid, so 3 comes before 5 although it was given last.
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

// The tool's second snapshot reads the files that the first one left open: a process's new
// line is read, an ended process is left out and a new one is opened.
TEST(ProcCpuSampler, FilesKeptOpenAreReadAgainInTheNextSnapshot) {
    QTemporaryDir dir;
    const QString proc = dir.path();
    // Truncating rewrites the same file in place, so a descriptor already open on it sees the new
    // line. The ticks go into the user time and the start time is ten times the pid.
    auto writeStat = [&](int pid, int ticks) {
        QDir().mkpath(proc + u'/' + QString::number(pid));
        QFile file(proc + u'/' + QString::number(pid) + "/stat");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::number(pid) + " (p) S 1 1 1 0 -1 0 0 0 0 0 " + QByteArray::number(ticks) +
                   " 0 0 0 20 0 1 0 " + QByteArray::number(pid * 10) + " 1 1\n");
    };
    writeStat(10, 100);
    writeStat(20, 200);
    const ProcCpuSampler sampler(QFile::encodeName(proc).toStdString(), 100);
    ProcCpuSampler::StatFiles files;
    auto ticksOf = [](const ProcCpuSampler::Snapshot& snapshot) {
        // Keyed by pid, so the comparison does not depend on the order in which the directory is
        // listed.
        std::map<int, unsigned long long> ticks;
        for (const auto& p : snapshot.processes)
            ticks[p.pid] = p.ticks;
        return ticks;
    };
    EXPECT_EQ(ticksOf(sampler.take(&files)), (std::map<int, unsigned long long>{{10, 100}, {20, 200}}));

    writeStat(10, 150);
    // A deleted ordinary file stays readable through an open descriptor, so waiting for a failed
    // read would not drop pid 20 here.
    QDir(proc + "/20").removeRecursively();
    writeStat(30, 5);
    EXPECT_EQ(ticksOf(sampler.take(&files)), (std::map<int, unsigned long long>{{10, 150}, {30, 5}}));
}

} // namespace
