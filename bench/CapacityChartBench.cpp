// Time the full-charge capacity chart holds the database queue over a year of history, per page mode.
#include "ChartModeBenchmarks.h"
#include "history/CapacityDataProvider.h"

[[maybe_unused]] static const bool registered =
    registerChartModeBenchmarks<CapacityDataProvider>([] { return std::optional<qint64>(5200); });

BENCHMARK_MAIN();
