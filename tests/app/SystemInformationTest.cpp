#include "app/SystemInformation.h"

#include "app/SystemInformationDelegate.h"
#include "foundation/ManualClock.h"
#include "platform/linux/ProcStatHostStatistics.h"
#include "platform/sim/SimHostStatistics.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Ticks = HostStatistics::CpuTicks;

struct Recorder : SystemInformationDelegate {
    void systemInformationDidUpdate(double system, double user, double idle) override {
        samples.push_back({system, user, idle});
    }
    std::vector<SystemInformation::Cpu> samples;
};

struct Sampler {
    Sampler() { info.setDelegate(delegate); }
    // Queues the counters each read returns, in order.
    void queue(std::initializer_list<std::optional<Ticks>> ticks) {
        for (const auto& t : ticks)
            stats.queue(t);
    }
    void start() {
        info.startSampling();
        clock.advance(SystemInformation::startDelay);
    }
    ManualClock clock;
    SimHostStatistics stats;
    SystemInformation info{stats, clock};
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
};

void expectCpu(const SystemInformation::Cpu& cpu, double system, double user, double idle) {
    EXPECT_DOUBLE_EQ(cpu.system, system);
    EXPECT_DOUBLE_EQ(cpu.user, user);
    EXPECT_DOUBLE_EQ(cpu.idle, idle);
}

TEST(SystemInformation, FirstSampleAfterTheDelayThenEveryThreeSeconds) {
    Sampler s;
    s.queue({Ticks{100, 100, 100, 0}, Ticks{150, 130, 120, 9}, Ticks{150, 230, 220, 50}});
    s.info.startSampling();
    EXPECT_TRUE(s.delegate->samples.empty());
    s.clock.advance(SystemInformation::startDelay);
    ASSERT_EQ(s.delegate->samples.size(), 1u);
    // 50 user, 30 system, 20 idle; nice takes no part.
    expectCpu(s.delegate->samples[0], 30, 50, 20);
    expectCpu(s.info.cpuUsage(), 30, 50, 20);
    EXPECT_TRUE(s.info.isSampling());
    s.clock.advance(SystemInformation::interval);
    ASSERT_EQ(s.delegate->samples.size(), 2u);
    expectCpu(s.delegate->samples[1], 50, 0, 50);
}

TEST(SystemInformation, PercentagesOfEverySampleAddUpTo100) {
    Sampler s;
    s.stats.setStep(Ticks{7, 3, 11, 5});
    s.start();
    s.stats.setStep(Ticks{1, 998, 1, 0});
    s.clock.advance(SystemInformation::interval);
    s.stats.setStep(Ticks{333, 333, 334, 1000});
    s.clock.advance(SystemInformation::interval * 5);
    ASSERT_EQ(s.delegate->samples.size(), 7u);
    for (const auto& cpu : s.delegate->samples)
        EXPECT_NEAR(cpu.system + cpu.user + cpu.idle, 100.0, 1e-9);
}

TEST(SystemInformation, FailedReadIsSkippedAndKeepsThePreviousCounters) {
    Sampler s;
    s.queue({Ticks{0, 0, 0, 0}, Ticks{10, 10, 80, 0}, std::nullopt, Ticks{30, 30, 140, 0}});
    s.start();
    s.clock.advance(SystemInformation::interval);
    ASSERT_EQ(s.delegate->samples.size(), 1u);
    expectCpu(s.info.cpuUsage(), 10, 10, 80);
    s.clock.advance(SystemInformation::interval);
    ASSERT_EQ(s.delegate->samples.size(), 2u);
    // Measured from the last good counters, across the failed read.
    expectCpu(s.delegate->samples[1], 20, 20, 60);
}

TEST(SystemInformation, CountersGoingBackAreSkippedButBecomeTheBase) {
    Sampler s;
    s.queue({Ticks{100, 100, 1000, 0}, Ticks{100, 100, 900, 0}, Ticks{110, 120, 970, 0}});
    s.start();
    EXPECT_TRUE(s.delegate->samples.empty());
    expectCpu(s.info.cpuUsage(), 0, 0, 0);
    s.clock.advance(SystemInformation::interval);
    ASSERT_EQ(s.delegate->samples.size(), 1u);
    expectCpu(s.delegate->samples[0], 20, 10, 70);
}

TEST(SystemInformation, TwoSamplesInTheSameTickAreSkipped) {
    Sampler s;
    s.queue({Ticks{5, 5, 5, 0}, Ticks{5, 5, 5, 3}});
    s.start();
    EXPECT_TRUE(s.delegate->samples.empty());
    const auto cpu = s.info.cpuUsage();
    EXPECT_TRUE(std::isfinite(cpu.system) && std::isfinite(cpu.user) && std::isfinite(cpu.idle));
}

TEST(SystemInformation, SamplesGoOnWhenTheDelegateIsGone) {
    Sampler s;
    s.queue({Ticks{0, 0, 0, 0}, Ticks{10, 0, 90, 0}, Ticks{10, 50, 140, 0}});
    s.start();
    s.delegate.reset();
    s.clock.advance(SystemInformation::interval);
    expectCpu(s.info.cpuUsage(), 50, 0, 50);
}

TEST(SystemInformation, StartingAgainMakesNoSecondTimer) {
    Sampler s;
    s.info.startSampling();
    s.info.startSampling();
    s.clock.advance(SystemInformation::startDelay);
    s.info.startSampling();
    s.clock.advance(SystemInformation::startDelay);
    EXPECT_EQ(s.clock.pendingTimers(), 1);
    EXPECT_EQ(s.delegate->samples.size(), 1u);
    s.clock.advance(SystemInformation::interval);
    EXPECT_EQ(s.delegate->samples.size(), 2u);
}

TEST(SystemInformation, ProcStatSequenceFromTheLinuxBackend) {
    QTemporaryDir root;
    QDir().mkpath(root.path() + "/proc");
    const auto write = [&](const QByteArray& line) {
        QFile f(root.path() + "/proc/stat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(line);
    };
    ProcStatHostStatistics stats(root.path());
    ManualClock clock;
    SystemInformation info(stats, clock);
    auto delegate = std::make_shared<Recorder>();
    info.setDelegate(delegate);

    // user nice system idle iowait irq softirq steal
    write("cpu  100 50 100 100 0 0 0 0\n");
    info.startSampling();
    write("cpu  130 90 110 140 10 5 3 2\n");
    clock.advance(SystemInformation::startDelay);
    ASSERT_EQ(delegate->samples.size(), 1u);
    // user 30, system 10 + 5 + 3 + 2 = 20, idle 40 + 10 = 50; nice is left out.
    expectCpu(delegate->samples[0], 20, 30, 50);
}

} // namespace
