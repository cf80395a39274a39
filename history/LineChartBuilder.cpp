#include "history/LineChartBuilder.h"

#include <algorithm>

LineChartSeries LineChartBuilder::referenceLine(const LineChartSeries& series, double y, const QString& label,
                                                const QColor& color) {
    const auto [lowest, highest] =
        std::minmax_element(series.points.begin(), series.points.end(),
                            [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
    LineChartSeries line;
    line.label = label;
    line.lineWidth = 2.0;
    line.lineColor = color;
    line.shape = LineShape::straight;
    line.legendSymbol = LegendSymbol::circle;
    if (lowest != series.points.end())
        line.points = {ChartPoint{lowest->x, y}, ChartPoint{highest->x, y}};
    return line;
}
