// Time the power-history chart holds the database queue over a year of history, per page mode.
#include "ChartModeBenchmarks.h"
#include "history/PowerDataProvider.h"

[[maybe_unused]] static const bool registered = registerChartModeBenchmarks<PowerDataProvider>();

BENCHMARK_MAIN();
