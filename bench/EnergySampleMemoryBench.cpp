// Resident memory across 100 energy samples on the sim platform, the statistics timer driven by
// a manual clock, over the sim workspace and over this machine's; the "rssGrowthKiB" counter is the growth
// from the 10th sample to the 110th.
#include "CoreApplicationMain.h"
#include "app/EnergyService.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "platform/linux/LinuxProcessStatisticsTool.h"
#include "platform/linux/ProcWorkspace.h"
#include "platform/sim/SimProcessStatisticsTool.h"
#include "platform/sim/SimWorkspace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {
double residentKiB() {
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(getpagesize()) / 1024.0 : 0;
}

template <typename WorkspaceKind, typename ToolKind>
struct Sampler {
    Sampler()
        : service(workspace, tool, center, clock, queues, reporter) {
        service.setAppName(QStringLiteral("Korvalen"));
        timer = clock.scheduleTimer(EnergyService::defaultTimeInterval, true, service.timerAction(),
                                    QVariant(true));
    }
    ~Sampler() {
        timer->invalidate();
        queues.shutdown();
    }
    void sampleOnce() {
        clock.advance(EnergyService::defaultTimeInterval);
        const QDeadlineTimer deadline(10000);
        while (service.isRun() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        queues.backgroundGlobalQueue().syncBarrier([] {});
        QCoreApplication::processEvents();
    }

    ManualClock clock;
    QueueManager queues{&clock};
    NotificationCenter center;
    UsageReporter reporter;
    WorkspaceKind workspace;
    ToolKind tool;
    EnergyService service;
    std::shared_ptr<Timer> timer;
};
// A child process per sample, as the real tool runs, printing a fixture instead of waiting.
struct ChildTool : LinuxProcessStatisticsTool {
    ChildTool()
        : LinuxProcessStatisticsTool(QStringLiteral("/bin/cat"),
                                     {QStringLiteral(KORVALEN_FIXTURES "/energy/two-blocks.txt")}, 10000) {}
};
} // namespace

template <typename WorkspaceKind, typename ToolKind = SimProcessStatisticsTool>
static void BM_HundredEnergySamples(benchmark::State& state) {
    double growth = 0;
    for (auto _ : state) {
        Sampler<WorkspaceKind, ToolKind> sampler;
        for (int i = 0; i < 10; ++i)
            sampler.sampleOnce();
        const double before = residentKiB();
        for (int i = 0; i < 100; ++i)
            sampler.sampleOnce();
        growth = residentKiB() - before;
    }
    state.counters["rssGrowthKiB"] = growth;
}
BENCHMARK_TEMPLATE(BM_HundredEnergySamples, SimWorkspace)->Iterations(1)->Unit(benchmark::kMillisecond);
// The same over this machine's processes and desktop entries.
BENCHMARK_TEMPLATE(BM_HundredEnergySamples, ProcWorkspace)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_HundredEnergySamples, ProcWorkspace, ChildTool)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runBenchmarksInCoreApplication(argc, argv);
}
