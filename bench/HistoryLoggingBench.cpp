// Cost of logging to the history database: battery-status rows (queued in bursts, and one
// committed at a time as readings arrive) and one power interval written as its clock-hour rows.
#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/HistoryManager.h"
#include "platform/sim/SimPowerSourceService.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Store {
    Store()
        : clock(QDateTime(QDate(2024, 1, 15), QTime(15, 0), QTimeZone::utc()), QTimeZone("America/New_York"))
        , queues(&clock)
        , prefs(defaults, center)
        , battery(power, prefs, center, clock, queues)
        , history(queues, clock, defaults, center, usage, prefs, &battery, dir.path()) {
        battery.readPowerSources();
        history.start();
    }
    ~Store() {
        queues.databaseSync([] {});
    }

    QTemporaryDir dir;
    ManualClock clock;
    QueueManager queues;
    UserDefaults defaults;
    NotificationCenter center;
    UsageReporter usage;
    PreferencesManager prefs;
    SimPowerSourceService power;
    BatteryService battery;
    HistoryManager history;
};

// Bursts of 100 readings queued, then drained: rows per second the queue can absorb.
void BM_StatusRowsQueued(benchmark::State& state) {
    Store store;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            store.history.logBatteryStatus(store.clock.now(), StateOptions::externalChargeCapable);
        store.queues.databaseSync([] {});
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StatusRowsQueued)->Unit(benchmark::kMillisecond)->UseRealTime();

// One reading's row, waited for: the latency of a durable commit.
void BM_StatusRowCommitted(benchmark::State& state) {
    Store store;
    for (auto _ : state) {
        store.history.logBatteryStatus(store.clock.now(), {});
        store.queues.databaseSync([] {});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatusRowCommitted)->Unit(benchmark::kMicrosecond)->UseRealTime();

// 10:40:15 to 12:05:00 (three rows) and a whole day asleep (twenty-five rows).
void BM_IntervalSplit(benchmark::State& state) {
    const QDateTime start(QDate(2024, 11, 3), QTime(4, 40, 15), QTimeZone::utc());
    const qint64 seconds = state.range(0);
    const PowerStopwatchValue value{start, seconds, StateOptions::sleep, 0};
    const QDateTime end = start.addSecs(seconds);
    const QTimeZone zone("America/New_York");
    for (auto _ : state)
        benchmark::DoNotOptimize(HistoryManager::powerHistoryRows(value, end, zone));
}
BENCHMARK(BM_IntervalSplit)->Arg(5085)->Arg(86400)->Unit(benchmark::kMicrosecond);

void BM_WritePowerInterval(benchmark::State& state) {
    Store store;
    const QDateTime start(QDate(2024, 1, 15), QTime(15, 40, 15), QTimeZone::utc());
    const PowerStopwatchValue value{start, 5085, StateOptions::charging, 0};
    for (auto _ : state)
        store.queues.databaseSync([&] { store.history.writePowerInterval(value, start.addSecs(5085)); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WritePowerInterval)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
