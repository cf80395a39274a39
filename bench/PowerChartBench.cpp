// Time the power-history chart holds the database queue over a year of history, per page mode.
#include "HistoryYear.h"
#include "history/PowerDataProvider.h"

static const PowerDataProvider& provider() {
    static const PowerDataProvider p(HistoryYear::shared().clock, HistoryYear::shared().defaults,
                                     HistoryYear::shared().queues, HistoryYear::shared().usage,
                                     HistoryYear::shared().connection());
    return p;
}

static void BM_Day(benchmark::State& state) {
    HistoryYear::shared().onDatabase(state, [] {
        benchmark::DoNotOptimize(
            provider().makeChartData(HistoryDateMode::day, HistoryYear::at(2023, 12, 31, 12), {}));
    });
}
static void BM_Week(benchmark::State& state) {
    HistoryYear::shared().onDatabase(state, [] {
        benchmark::DoNotOptimize(provider().makeChartData(
            HistoryDateMode::week, HistoryYear::at(2023, 12, 24), HistoryYear::at(2023, 12, 31)));
    });
}
static void BM_Month(benchmark::State& state) {
    HistoryYear::shared().onDatabase(state, [] {
        benchmark::DoNotOptimize(
            provider().makeChartData(HistoryDateMode::month, HistoryYear::at(2023, 12, 15), {}));
    });
}
static void BM_Year(benchmark::State& state) {
    HistoryYear::shared().onDatabase(state, [] {
        benchmark::DoNotOptimize(
            provider().makeChartData(HistoryDateMode::year, HistoryYear::at(2023, 6, 1), {}));
    });
}
BENCHMARK(BM_Day)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Week)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Month)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Year)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
