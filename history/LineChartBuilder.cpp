/*
 * Builds styled line series: a filled main series from given points, and a flat line across the x
 * range of an existing series.
 */
#include "history/LineChartBuilder.h"

#include <algorithm>

std::optional<LineChartData> LineChartBuilder::filledChart(std::optional<std::vector<ChartPoint>> points,
                                                           const QString& label, const QColor& color,
                                                           LineShape shape,
                                                           std::optional<double> curveIntensity) {
    // A single point spans no width to fill, so it gives no chart, just like a missing list.
    if (!points || points->size() < 2)
        return std::nullopt;
    LineChartSeries main;
    main.label = label;
    main.points = std::move(*points);
    main.lineWidth = 2.0;
    main.lineColor = color;
    main.shape = shape;
    main.curveIntensity = curveIntensity;
    main.fillsArea = true;
    main.fillColor = color;
    main.legendSymbol = LegendSymbol::circle;
    LineChartData data;
    data.series.push_back(main);
    return data;
}

LineChartSeries LineChartBuilder::referenceLine(const LineChartSeries& series, double y, const QString& label,
                                                const QColor& color) {
    // Compares x alone, so the points need not be sorted: x values 5, 2 and 9 give a line from 2
    // to 9.
    const auto [lowest, highest] =
        std::minmax_element(series.points.begin(), series.points.end(),
                            [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
    LineChartSeries line;
    line.label = label;
    line.lineWidth = 2.0;
    line.lineColor = color;
    line.shape = LineShape::straight;
    line.legendSymbol = LegendSymbol::circle;
    // For an empty series both iterators equal end() and must not be dereferenced; the line then
    // keeps its style but has no points.
    if (lowest != series.points.end())
        line.points = {ChartPoint{lowest->x, y}, ChartPoint{highest->x, y}};
    return line;
}
