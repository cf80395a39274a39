#pragma once
// Time in each power state over a chart period: per bucket the percentages of on battery,
// charging, charged and sleep (in stack order), and the period's hours of each.

#include "history/BarChartPoint.h"

#include <array>
#include <optional>
#include <vector>

struct PowerStateSummary {
    // Empty when no bucket has any time in any state.
    std::optional<std::vector<BarChartPoint>> stackedPoints;
    std::array<double, 4> hours{};
};
