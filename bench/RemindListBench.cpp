// Building the drop-reminder list: a usual step, and the smallest step that still counts, which
// bounds the list (a settings change rebuilds it on the main thread).

#include "powersaving/NotificationsManager.h"

#include <benchmark/benchmark.h>

static void BM_RemindListTenPercent(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(NotificationsManager::buildRemindList(10.0, 57.0, false));
}
BENCHMARK(BM_RemindListTenPercent);

static void BM_RemindListTinyStep(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(NotificationsManager::buildRemindList(1e-12, 100.0, false));
}
BENCHMARK(BM_RemindListTinyStep);

BENCHMARK_MAIN();
