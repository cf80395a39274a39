#include "windows/LineChartView.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace {

// Points per Bézier segment: smooth at the widths a chart has, cheap for a day's 24 buckets.
constexpr int bezierSamples = 12;

QList<QPointF> toQt(const std::vector<ChartPoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const ChartPoint& p : points)
        list.append(QPointF(p.x, p.y));
    return list;
}

} // namespace

LineChartView::LineChartView(QWidget* parent)
    : ChartView(parent) {}

bool LineChartView::hasData() const {
    return m_data && !m_data->series.empty();
}

std::vector<ChartPoint> LineChartView::drawnPoints(const LineChartSeries& series) {
    const std::vector<ChartPoint>& points = series.points;
    if (points.size() < 2 || series.shape == LineShape::straight)
        return points;
    std::vector<ChartPoint> drawn;
    drawn.push_back(points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        const ChartPoint& from = points[i - 1];
        const ChartPoint& to = points[i];
        if (series.shape == LineShape::stepped) {
            drawn.push_back({to.x, from.y});
            drawn.push_back(to);
            continue;
        }
        // Control points at the middle of the segment, level with either end: y moves only
        // between the two values, so a level of 100 % is never drawn above 100 %.
        const double midX = from.x + (to.x - from.x) / 2.0;
        for (int s = 1; s <= bezierSamples; ++s) {
            const double t = static_cast<double>(s) / bezierSamples;
            const double u = 1.0 - t;
            const double x =
                u * u * u * from.x + 3 * u * u * t * midX + 3 * u * t * t * midX + t * t * t * to.x;
            // The two level control points make y a smooth step from one value to the next.
            const double y = std::clamp(from.y + (to.y - from.y) * t * t * (3 - 2 * t),
                                        std::min(from.y, to.y), std::max(from.y, to.y));
            drawn.push_back({x, y});
        }
    }
    return drawn;
}

ChartView::Spans LineChartView::addSeries(QChart* chart, QCategoryAxis* xAxis, QValueAxis* yAxis) {
    Spans spans;
    bool first = true;
    for (const LineChartSeries& series : m_data->series) {
        for (const ChartPoint& p : series.points) {
            spans.xMin = first ? p.x : std::min(spans.xMin, p.x);
            spans.xMax = first ? p.x : std::max(spans.xMax, p.x);
            spans.yMin = first ? p.y : std::min(spans.yMin, p.y);
            spans.yMax = first ? p.y : std::max(spans.yMax, p.y);
            first = false;
        }
    }
    for (const LineChartSeries& series : m_data->series) {
        const QList<QPointF> drawn = toQt(drawnPoints(series));
        QPen pen(series.lineColor, series.lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        if (series.fillsArea && !drawn.isEmpty()) {
            // Filled down to 0: the plot clips the fill at the axis, whatever its minimum. The
            // fill has no outline of its own; the line is drawn over it.
            auto* upper = new QLineSeries;
            upper->append(drawn);
            auto* lower = new QLineSeries;
            const double floor = std::min(0.0, spans.yMin);
            lower->append({QPointF(drawn.front().x(), floor), QPointF(drawn.back().x(), floor)});
            auto* area = new QAreaSeries(upper, lower);
            QColor fill = series.fillColor;
            // Translucent over the card, as the line itself is opaque.
            fill.setAlpha(85);
            area->setBrush(fill);
            area->setPen(Qt::NoPen);
            chart->addSeries(area);
            area->attachAxis(xAxis);
            area->attachAxis(yAxis);
            for (QLegendMarker* marker : chart->legend()->markers(area))
                marker->setVisible(false);
        }
        auto* line = new QLineSeries;
        line->append(drawn);
        line->setPen(pen);
        line->setPointsVisible(series.drawsCircles);
        line->setPointLabelsVisible(series.drawsValues);
        line->setName(series.label);
        chart->addSeries(line);
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
        for (QLegendMarker* marker : chart->legend()->markers(line)) {
            marker->setVisible(series.legendSymbol != LegendSymbol::none && !series.label.isEmpty());
            marker->setBrush(series.lineColor);
            marker->setPen(Qt::NoPen);
        }
    }
    return spans;
}
