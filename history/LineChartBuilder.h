#pragma once
// Shared steps of the line-chart providers: the filled main series of a chart, the x span of a
// series and a flat reference line across it.

#include "history/LineChartData.h"
#include "history/LineChartSeries.h"

#include <optional>
#include <vector>

struct LineChartBuilder {
    // A chart whose one series fills the area under `points` in `color`; nothing for fewer than
    // two points.
    static std::optional<LineChartData> filledChart(std::optional<std::vector<ChartPoint>> points,
                                                    const QString& label, const QColor& color,
                                                    LineShape shape,
                                                    std::optional<double> curveIntensity = std::nullopt);
    // A straight, unfilled line at `y` from the smallest to the largest x of `series`.
    static LineChartSeries referenceLine(const LineChartSeries& series, double y, const QString& label,
                                         const QColor& color);
};
