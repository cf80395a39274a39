#pragma once
// The series of one line chart, in drawing order.

#include "history/LineChartSeries.h"

#include <vector>

struct LineChartData {
    std::vector<LineChartSeries> series;
};
