// Time the battery-level chart holds the database queue over a year of history, per page mode.
#include "ChartModeBenchmarks.h"
#include "history/UsageDataProvider.h"

[[maybe_unused]] static const bool registered = registerChartModeBenchmarks<UsageDataProvider>();

BENCHMARK_MAIN();
