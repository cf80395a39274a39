#pragma once
// A styled line series of a history chart, independent of any chart library.

#include "history/ChartPoint.h"
#include "history/LegendSymbol.h"
#include "history/LineShape.h"

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

struct LineChartSeries {
    QString label;
    std::vector<ChartPoint> points;
    double lineWidth = 1.0;
    QColor lineColor;
    LineShape shape = LineShape::straight;
    // Empty: the chart view's own default intensity.
    std::optional<double> curveIntensity;
    bool fillsArea = false;
    QColor fillColor;
    bool drawsCircles = false;
    bool drawsValues = false;
    LegendSymbol legendSymbol = LegendSymbol::circle;
};
