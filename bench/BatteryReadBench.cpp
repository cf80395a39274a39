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

// The battery reader over the fixture, with collaborators of its own and a history store that
// answers the day's average time per charge, as the application has.
struct FixtureReader {
    FixtureReader() {
        battery.setAverageTimeSource([] {
            return BatteryService::AverageTimeReply{true, QStringLiteral("5:00")};
        });
    }
    ManualClock clock;
    QueueManager queues{&clock};
    NotificationCenter center;
    UserDefaults defaults{""};
    PreferencesManager preferences{defaults, center};
    SysfsPowerSourceService service{fixture};
    BatteryService battery{service, preferences, center, clock, queues};
};

static void BM_ReadParseCommit(benchmark::State& state) {
    FixtureReader reader;
    for (auto _ : state)
        reader.battery.readPowerSources();
    benchmark::DoNotOptimize(reader.battery.batteryLevelPercent());
}
BENCHMARK(BM_ReadParseCommit);

// What a consumer pays per value: a plain job on the reader's queue.
static void BM_Getter(benchmark::State& state) {
    FixtureReader reader;
    reader.battery.readPowerSources();
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.battery.batteryLevelPercent());
}
BENCHMARK(BM_Getter);

BENCHMARK_MAIN();
