// One processor-load sample: /proc/stat read and parsed, percentages computed and handed on.
#include "app/SystemInformation.h"
#include "foundation/ManualClock.h"
#include "platform/linux/ProcStatHostStatistics.h"

#include <benchmark/benchmark.h>

static void sampleLoad(benchmark::State& state, ProcStatHostStatistics& stats) {
    ManualClock clock;
    SystemInformation info(stats, clock);
    for (auto _ : state)
        info.updateCpuInformation();
    benchmark::DoNotOptimize(info.cpuUsage());
}

static void BM_ProcessorSampleFixture(benchmark::State& state) {
    ProcStatHostStatistics stats(QStringLiteral(KORVALEN_FIXTURES "/proc/desktop"));
    sampleLoad(state, stats);
}
BENCHMARK(BM_ProcessorSampleFixture);

// The machine's own /proc/stat, which has one line per processor to skip past.
static void BM_ProcessorSampleLive(benchmark::State& state) {
    ProcStatHostStatistics stats;
    sampleLoad(state, stats);
}
BENCHMARK(BM_ProcessorSampleLive);

BENCHMARK_MAIN();
