#pragma once
// The series of one bar chart, in drawing order (background first).

#include "history/BarChartSeries.h"

#include <vector>

struct BarChartData {
    std::vector<BarChartSeries> series;
};
