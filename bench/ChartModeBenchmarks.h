#pragma once
// The page-mode benchmarks of a history chart provider over the year of history: the time one
// chart of a day, a week, a month and the year holds the database queue.

#include "HistoryYear.h"

// Registers BM_Day, BM_Week, BM_Month and BM_Year for a `Provider` over the year's store; `extra`
// follows the connection in its constructor. The year and the provider are made on the first
// run, so that listing the benchmarks generates nothing.
template <typename Provider, typename... Extra>
bool registerChartModeBenchmarks(Extra... extra) {
    const auto provider = [extra...]() -> const Provider& {
        static const Provider p(HistoryYear::shared().clock, HistoryYear::shared().defaults,
                                HistoryYear::shared().queues, HistoryYear::shared().usage,
                                HistoryYear::shared().connection(), extra...);
        return p;
    };
    const auto add = [provider](const char* name, auto chart) {
        benchmark::RegisterBenchmark(name, [provider, chart](benchmark::State& state) {
            HistoryYear::shared().onDatabase(state, [&] { benchmark::DoNotOptimize(chart(provider())); });
        })->Unit(benchmark::kMillisecond);
    };
    add("BM_Day", [](const Provider& p) {
        return p.makeChartData(HistoryDateMode::day, HistoryYear::at(2023, 12, 31, 12), {});
    });
    add("BM_Week", [](const Provider& p) {
        return p.makeChartData(HistoryDateMode::week, HistoryYear::at(2023, 12, 24),
                               HistoryYear::at(2023, 12, 31));
    });
    add("BM_Month", [](const Provider& p) {
        return p.makeChartData(HistoryDateMode::month, HistoryYear::at(2023, 12, 15), {});
    });
    add("BM_Year", [](const Provider& p) {
        return p.makeChartData(HistoryDateMode::year, HistoryYear::at(2023, 6, 1), {});
    });
    return true;
}
