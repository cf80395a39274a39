#pragma once
// One bar of a bar chart: a single value, or the values of a stacked bar from the bottom up.

#include <vector>

struct BarChartPoint {
    double x = 0;
    std::vector<double> yValues;

    friend bool operator==(const BarChartPoint&, const BarChartPoint&) = default;
};
