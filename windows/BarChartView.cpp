/*
 * Turns the chart's series into Qt bar series that share one row of slots. addSeries first gathers
 * the sorted, distinct keys of all series into m_keys, then writes each series as sets holding one
 * value per slot, and returns the axis spans. xLabel goes the other way, from a slot position back
 * to its key, so its labels depend on the m_keys left by the latest addSeries.
 */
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
    // A series without points still counts as data; addSeries then works with no slots at all.
    return m_data && !m_data->series.empty();
}

QString BarChartView::xLabel(double position) const {
    // Rounds to the nearest slot: with keys 3, 7 and 9, position 1.2 is slot 1 and gets the label
    // of key 7.
    const auto slot = static_cast<qsizetype>(std::llround(position));
    if (slot < 0 || slot >= static_cast<qsizetype>(m_keys.size()))
        return {};
    return formatValue(m_keys[static_cast<size_t>(slot)]);
}

// Reads m_data without a check, so hasData must be true when this is called.
ChartView::Spans BarChartView::addSeries(QChart* chart, QCategoryAxis* xAxis, QValueAxis* yAxis) {
    // Bars sit at slot positions 0, 1, 2 ...; every key of any series gets a slot.
    m_keys.clear();
    for (const BarChartSeries& series : m_data->series)
        for (const BarChartPoint& point : series.points)
            m_keys.push_back(point.x);
    std::sort(m_keys.begin(), m_keys.end());
    m_keys.erase(std::unique(m_keys.begin(), m_keys.end()), m_keys.end());
    // The lookup is exact because m_keys is sorted and holds every point's key: with keys 3, 7 and
    // 9, key 7 gives slot 1.
    const auto slotOf = [this](double key) {
        return static_cast<qsizetype>(std::lower_bound(m_keys.begin(), m_keys.end(), key) - m_keys.begin());
    };

    Spans spans;
    spans.xMin = 0;
    spans.xMax = m_keys.empty() ? 0 : static_cast<double>(m_keys.size() - 1);
    // Bars are centred on their slots, so half a slot of padding leaves room for the outer halves
    // of the first and last bar.
    spans.xPad = 0.5;
    spans.yMin = 0;
    spans.yMax = 100;

    // A single-valued series ahead of a stacked one is the stack's background: drawn as the part
    // of its bar that the stack leaves free, in one series with the stack, so that the two share
    // their slots rather than standing side by side.
    const std::vector<BarChartSeries>& all = m_data->series;
    const auto stackHeight = [](const BarChartSeries& series) {
        size_t height = 0;
        for (const BarChartPoint& point : series.points)
            height = std::max(height, point.yValues.size());
        return height;
    };
    // Only the first two series are examined: one value per point in the first and several in the
    // second make a background. It is then skipped by the loop and drawn together with the second.
    const bool hasBackground = all.size() >= 2 && stackHeight(all[0]) == 1 && stackHeight(all[1]) > 1;
    const size_t first = hasBackground ? 1 : 0;

    for (size_t s = first; s < all.size(); ++s) {
        const BarChartSeries& series = all[s];
        const size_t stack = stackHeight(series);
        const bool stacked = stack > 1 || (s == first && hasBackground);
        QAbstractBarSeries* bars = stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                           : static_cast<QAbstractBarSeries*>(new QBarSeries);
        bars->setBarWidth(barWidth);
        QList<qreal> sums(static_cast<qsizetype>(m_keys.size()), 0.0);
        const auto addSet = [&](const QString& label, const QList<qreal>& values, const QColor& color) {
            auto* set = new QBarSet(label);
            set->append(values);
            set->setColor(color);
            set->setBorderColor(color);
            bars->append(set);
        };
        for (size_t level = 0; level < stack; ++level) {
            // Slots for which the series has no point, or no value at this level, stay 0, so every
            // set is as long as m_keys.
            QList<qreal> values(static_cast<qsizetype>(m_keys.size()), 0.0);
            for (const BarChartPoint& point : series.points)
                if (level < point.yValues.size())
                    values[slotOf(point.x)] = point.yValues[level];
            for (qsizetype i = 0; i < values.size(); ++i)
                sums[i] += values[i];
            const QString label = level < series.stackLabels.size() ? series.stackLabels[level]
                                                                    : (stack == 1 ? series.label : QString());
            // Levels beyond the last colour reuse it: with two colours, levels 1, 2 and 3 all take
            // the second.
            const QColor color = series.colors.empty()
                                     ? QColor(Qt::gray)
                                     : series.colors[std::min(level, series.colors.size() - 1)];
            addSet(label, values, color);
        }
        if (s == first && hasBackground) {
            const BarChartSeries& background = all[0];
            QList<qreal> rest(static_cast<qsizetype>(m_keys.size()), 0.0);
            for (const BarChartPoint& point : background.points) {
                const qsizetype slot = slotOf(point.x);
                // A background of 100 over a stack of 30 and 20 leaves 50. A stack taller than its
                // background leaves 0 rather than a negative bar.
                rest[slot] =
                    std::max(0.0, (point.yValues.empty() ? 0.0 : point.yValues.front()) - sums[slot]);
            }
            addSet(background.label, rest,
                   background.colors.empty() ? QColor(Qt::gray) : background.colors.front());
        }
        bars->setLabelsVisible(series.drawsValues);
        // The chart takes ownership of the series here. It must come before attachAxis and the
        // marker lookup, as both need a series that belongs to the chart.
        chart->addSeries(bars);
        bars->attachAxis(xAxis);
        bars->attachAxis(yAxis);
        const QList<QLegendMarker*> markers = chart->legend()->markers(bars);
        for (qsizetype i = 0; i < markers.size(); ++i) {
            // The background's set was appended after all levels, so its marker is the last one
            // and takes the symbol of the first series.
            const bool isBackground = hasBackground && s == first && i == markers.size() - 1;
            const LegendSymbol symbol = isBackground ? all[0].legendSymbol : series.legendSymbol;
            markers[i]->setVisible(symbol != LegendSymbol::none && !markers[i]->label().isEmpty());
            markers[i]->setPen(Qt::NoPen);
        }
    }
    return spans;
}
