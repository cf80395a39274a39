#include "windows/BarChartView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QLegendMarker>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

BarChartView::BarChartView(QWidget* parent)
    : ChartView(parent) {}

bool BarChartView::hasData() const {
    return m_data && !m_data->series.empty();
}

QString BarChartView::xLabel(double position) const {
    const auto slot = static_cast<qsizetype>(std::llround(position));
    if (slot < 0 || slot >= static_cast<qsizetype>(m_keys.size()))
        return {};
    return formatValue(m_keys[static_cast<size_t>(slot)]);
}

ChartView::Spans BarChartView::addSeries(QChart* chart, QCategoryAxis* xAxis, QValueAxis* yAxis) {
    // Bars sit at slot positions 0, 1, 2 ...; every key of any series gets a slot.
    m_keys.clear();
    for (const BarChartSeries& series : m_data->series)
        for (const BarChartPoint& point : series.points)
            m_keys.push_back(point.x);
    std::sort(m_keys.begin(), m_keys.end());
    m_keys.erase(std::unique(m_keys.begin(), m_keys.end()), m_keys.end());
    const auto slotOf = [this](double key) {
        return static_cast<qsizetype>(std::lower_bound(m_keys.begin(), m_keys.end(), key) - m_keys.begin());
    };

    Spans spans;
    spans.xMin = 0;
    spans.xMax = m_keys.empty() ? 0 : static_cast<double>(m_keys.size() - 1);
    spans.xPad = 0.5;
    spans.yMin = 0;
    spans.yMax = 100;

    for (const BarChartSeries& series : m_data->series) {
        size_t stack = 0;
        for (const BarChartPoint& point : series.points)
            stack = std::max(stack, point.yValues.size());
        QAbstractBarSeries* bars = stack > 1 ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                             : static_cast<QAbstractBarSeries*>(new QBarSeries);
        bars->setBarWidth(barWidth);
        for (size_t level = 0; level < stack; ++level) {
            const QString label =
                level < series.stackLabels.size() ? series.stackLabels[level] : (stack == 1 ? series.label : QString());
            auto* set = new QBarSet(label);
            QList<qreal> values(static_cast<qsizetype>(m_keys.size()), 0.0);
            for (const BarChartPoint& point : series.points)
                if (level < point.yValues.size())
                    values[slotOf(point.x)] = point.yValues[level];
            set->append(values);
            const QColor color = series.colors.empty() ? QColor(Qt::gray)
                                                       : series.colors[std::min(level, series.colors.size() - 1)];
            set->setColor(color);
            set->setBorderColor(color);
            bars->append(set);
        }
        bars->setLabelsVisible(series.drawsValues);
        chart->addSeries(bars);
        bars->attachAxis(xAxis);
        bars->attachAxis(yAxis);
        const QList<QLegendMarker*> markers = chart->legend()->markers(bars);
        for (qsizetype i = 0; i < markers.size(); ++i) {
            markers[i]->setVisible(series.legendSymbol != LegendSymbol::none && !markers[i]->label().isEmpty());
            markers[i]->setPen(Qt::NoPen);
        }
    }
    return spans;
}
