// Cost of the energy sampler's work: parsing and joining a 600-process tool output, and the
// procfs reads behind one sample of the process-statistics tool and the workspace on this machine.
#include "CoreApplicationMain.h"
#include "app/EnergyService.h"
#include "platform/linux/ProcCpuSampler.h"
#include "platform/linux/ProcWorkspace.h"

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
        const auto before = sampler.take();
        std::string text = ProcCpuSampler::format(sampler.sinceStart(before));
        text += ProcCpuSampler::format(sampler.between(before, sampler.take()));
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

int main(int argc, char** argv) {
    return runBenchmarksInCoreApplication(argc, argv);
}
