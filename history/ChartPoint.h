#pragma once
// One point of a line chart, as the chart pages hand it to the chart view.

struct ChartPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};
