// Time the battery usage page's queries hold the database queue over a year of energy samples
// (2,628,000 rows), per window.
#include "HistoryYear.h"
#include "history/EnergyHistoryReader.h"
#include "history/UsageQueries.h"

static void runQuery(const HistoryQuery& query) {
    benchmark::DoNotOptimize(EnergyHistoryReader::fetchEnergyHistory(
        HistoryYear::shared().history.connection(), query, HistoryYear::shared().usage));
}

static void BM_Last2Hours(benchmark::State& state) {
    const UsageQueries queries(HistoryYear::shared().clock, {});
    HistoryYear::shared().onDatabase(state, [&] { runQuery(queries.historyQueryLast2Hours()); });
}
static void BM_Last24Hours(benchmark::State& state) {
    const UsageQueries queries(HistoryYear::shared().clock, {});
    HistoryYear::shared().onDatabase(state, [&] { runQuery(queries.historyQueryLast24Hours()); });
}
// A last charge three days ago, and one a whole year ago (the worst case the page can ask for).
static void BM_SinceLastCharge3Days(benchmark::State& state) {
    const UsageQueries queries(HistoryYear::shared().clock,
                               [] { return std::optional(HistoryYear::shared().clock.now().addDays(-3)); });
    HistoryYear::shared().onDatabase(state, [&] { runQuery(queries.historyQuerySince()); });
}
static void BM_SinceLastChargeAYear(benchmark::State& state) {
    const UsageQueries queries(HistoryYear::shared().clock,
                               [] { return std::optional(HistoryYear::at(2023, 1, 1)); });
    HistoryYear::shared().onDatabase(state, [&] { runQuery(queries.historyQuerySince()); });
}
BENCHMARK(BM_Last2Hours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Last24Hours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinceLastCharge3Days)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinceLastChargeAYear)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
