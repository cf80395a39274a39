// One battery read on a sysfs fixture: the file reads alone, read, parse and commit together, and
// one getter.
#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/SysfsPowerSourceService.h"

#include <benchmark/benchmark.h>

static const QString fixture = QStringLiteral(KORVALEN_FIXTURES "/sysfs/charge-laptop-charging");

static void BM_SysfsRead(benchmark::State& state) {
    SysfsPowerSourceService service(fixture);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.read());
}
BENCHMARK(BM_SysfsRead);

static void BM_ReadParseCommit(benchmark::State& state) {
    ManualClock clock;
    QueueManager queues(&clock);
    NotificationCenter center;
    UserDefaults defaults("");
    PreferencesManager preferences(defaults, center);
    SysfsPowerSourceService service(fixture);
    BatteryService battery(service, preferences, center, clock, queues);
    for (auto _ : state)
        battery.readPowerSources();
    benchmark::DoNotOptimize(battery.batteryLevelPercent());
}
BENCHMARK(BM_ReadParseCommit);

// What a consumer pays per value: a plain job on the reader's queue.
static void BM_Getter(benchmark::State& state) {
    ManualClock clock;
    QueueManager queues(&clock);
    NotificationCenter center;
    UserDefaults defaults("");
    PreferencesManager preferences(defaults, center);
    SysfsPowerSourceService service(fixture);
    BatteryService battery(service, preferences, center, clock, queues);
    battery.readPowerSources();
    for (auto _ : state)
        benchmark::DoNotOptimize(battery.batteryLevelPercent());
}
BENCHMARK(BM_Getter);

BENCHMARK_MAIN();
