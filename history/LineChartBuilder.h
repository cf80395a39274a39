#pragma once
// Shared steps of the line-chart providers: the x span of a series and a flat reference line
// across it.

#include "history/LineChartSeries.h"

struct LineChartBuilder {
    // A straight, unfilled line at `y` from the smallest to the largest x of `series`.
    static LineChartSeries referenceLine(const LineChartSeries& series, double y, const QString& label,
                                         const QColor& color);
};
