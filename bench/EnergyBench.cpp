// Cost of the energy sampler's work: parsing and joining a 600-process tool output, the procfs
// reads behind one sample of the process-statistics tool and the workspace on this machine, and
// the application's whole side of one sample there.
#include "CoreApplicationMain.h"
#include "app/EnergyService.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "platform/ProcessStatisticsTool.h"
#include "platform/linux/ProcCpuSampler.h"
#include "platform/linux/ProcWorkspace.h"
#include "platform/sim/SimDockService.h"
#include "statusbar/DockItemManager.h"

#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {
QString output600() {
    std::vector<ProcCpuSampler::Row> rows;
    for (int pid = 1; pid <= 600; ++pid)
        rows.push_back({pid * 7, (pid % 97) * 0.7, (pid % 97) * 0.021});
    return QString::fromStdString(ProcCpuSampler::format(rows) + ProcCpuSampler::format(rows));
}

QList<RunningApplicationPtr> applications(int count) {
    QList<RunningApplicationPtr> list;
    for (int i = 0; i < count; ++i) {
        RunningApplication::Info info;
        info.processIdentifier = (i * 13 + 5) * 7;
        info.localizedName = QStringLiteral("App %1").arg(i);
        list.append(std::make_shared<const RunningApplication>(std::move(info)));
    }
    return list;
}
} // namespace

static void BM_ParseOutput600Processes(benchmark::State& state) {
    const QString text = output600();
    for (auto _ : state)
        benchmark::DoNotOptimize(EnergyService::parseOutput(text));
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_ParseOutput600Processes);

static void BM_DecodeParseJoin600Processes(benchmark::State& state) {
    const QByteArray data = output600().toUtf8();
    const auto apps = applications(40);
    for (auto _ : state) {
        const auto rows = EnergyService::parseOutput(EnergyService::decodeOutput(data));
        benchmark::DoNotOptimize(EnergyService::join(rows, apps, QStringLiteral("Korvalen")));
    }
}
BENCHMARK(BM_DecodeParseJoin600Processes);

// One of the tool's two reads of /proc (it takes two, one second apart, and formats them).
static void BM_ProcSnapshotOfThisMachine(benchmark::State& state) {
    const ProcCpuSampler sampler;
    std::size_t processes = 0;
    for (auto _ : state) {
        const auto snapshot = sampler.take();
        processes = snapshot.processes.size();
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["processes"] = double(processes);
}
BENCHMARK(BM_ProcSnapshotOfThisMachine);

// Everything of one tool run but the one-second wait: two reads and both blocks of text.
static void BM_ToolWorkOfThisMachine(benchmark::State& state) {
    const ProcCpuSampler sampler;
    for (auto _ : state) {
        ProcCpuSampler::StatFiles files;
        const auto before = sampler.take(&files);
        std::string text = ProcCpuSampler::format(sampler.sinceStart(before));
        text += ProcCpuSampler::format(sampler.between(before, sampler.take(&files)));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ToolWorkOfThisMachine);

// The workspace's discovery of running applications on this machine (desktop entries cached).
static void BM_ProcWorkspaceOfThisMachine(benchmark::State& state) {
    ProcWorkspace workspace;
    std::size_t count = workspace.runningApplications().size();
    for (auto _ : state)
        count = workspace.runningApplications().size();
    state.counters["applications"] = double(count);
}
BENCHMARK(BM_ProcWorkspaceOfThisMachine);

namespace {
// The tool's output on this machine, taken once: the sample's own side without the child
// process and its one-second wait.
class CapturedTool : public ProcessStatisticsTool {
public:
    CapturedTool() {
        const ProcCpuSampler sampler;
        const auto before = sampler.take();
        std::string text = ProcCpuSampler::format(sampler.sinceStart(before));
        text += ProcCpuSampler::format(sampler.between(before, sampler.take()));
        m_output = QByteArray::fromStdString(text);
    }
    Output run() override { return {m_output, {}}; }

private:
    QByteArray m_output;
};
} // namespace

// One statistics sample as the application takes it, from the timer to the last observer on the
// main thread: this machine's workspace scan, decoding, parsing and joining the captured output,
// publishing, and the Dock marks rebuilt on the notification (tracking on, no Dock found). The
// process column counts every thread's time.
static void BM_EnergySampleOwnSideOfThisMachine(benchmark::State& state) {
    ManualClock clock;
    QueueManager queues{&clock};
    NotificationCenter center;
    UsageReporter reporter;
    UserDefaults defaults{QString()};
    PreferencesManager pref{defaults, center};
    pref.setValue("isEnableBatteryUsageLogging", true);
    pref.setValue("isShowAssistant", true);
    ProcWorkspace workspace;
    CapturedTool tool;
    SimDockService dock;
    EnergyService service(workspace, tool, center, clock, queues, reporter);
    service.setAppName(QStringLiteral("Korvalen"));
    DockItemManager manager{DockItemManager::Collaborators{pref,
                                                           center,
                                                           queues,
                                                           workspace,
                                                           dock,
                                                           [&] { return service.runningApplications(); },
                                                           [&] { return service.lastRunningApplications(); },
                                                           [] { return std::optional<bool>(false); },
                                                           [] {},
                                                           [] {},
                                                           {}}};
    manager.start();
    QEventLoop loop;
    int owner = 0;
    // Added after the Dock tracker's observer, so the loop ends once that one has run.
    center.addObserver(&owner, QString::fromLatin1(EnergyService::statisticsDataDidUpdateNotification),
                       [&](const Notification&) { loop.quit(); });
    const auto timer =
        clock.scheduleTimer(EnergyService::defaultTimeInterval, true, service.timerAction(), QVariant(true));
    auto sampleOnce = [&] {
        clock.advance(EnergyService::defaultTimeInterval);
        loop.exec();
    };
    sampleOnce();
    for (auto _ : state)
        sampleOnce();
    state.counters["processes"] = double(tool.run().data.count('\n') / 2 - 2);
    state.counters["applications"] = double(service.lastRunningApplications().size());
    center.removeObserver(&owner);
    manager.stop();
    timer->invalidate();
    queues.shutdown();
}
BENCHMARK(BM_EnergySampleOwnSideOfThisMachine)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char** argv) {
    return runBenchmarksInCoreApplication(argc, argv);
}
