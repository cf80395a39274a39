#pragma once
// The look shared by the history charts: the light grey of their texts and lines, and the fonts
// of their labels and of the no-data text.

#include <QColor>
#include <QFont>

class ChartView;

struct ChartStyle {
    static QColor textColor() { return QColor(180, 180, 197); }
    static QFont font(bool bold);
    // The no-data text, the axis labels and the legend in the shared colour and fonts.
    static void apply(ChartView& view, const QString& noDataText);
    static constexpr int animationDurationMs = 700;
};
