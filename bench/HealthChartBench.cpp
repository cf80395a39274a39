// Time the charge-cycle chart holds the database queue over a year of history, per page mode.
#include "ChartModeBenchmarks.h"
#include "history/HealthDataProvider.h"

[[maybe_unused]] static const bool registered = registerChartModeBenchmarks<HealthDataProvider>();

BENCHMARK_MAIN();
