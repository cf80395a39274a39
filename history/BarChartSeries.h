#pragma once
// A styled bar series of a history chart; a stacked series has one colour and one stack label
// per value of its points.

#include "history/BarChartPoint.h"
#include "history/LegendSymbol.h"

#include <QColor>
#include <QString>
#include <vector>

struct BarChartSeries {
    QString label;
    std::vector<BarChartPoint> points;
    std::vector<QColor> colors;
    std::vector<QString> stackLabels;
    bool drawsValues = false;
    LegendSymbol legendSymbol = LegendSymbol::none;
};
