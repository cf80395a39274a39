#pragma once
// The bar chart view of the power history: the series drawn over each other in their order (the
// full-height background bars first), one bar per bucket key, stacked series bottom up.

#include "history/BarChartData.h"
#include "windows/ChartView.h"

class BarChartView : public ChartView {
    Q_OBJECT
public:
    // Share of a bucket's slot that its bar fills.
    static constexpr double barWidth = 0.62;

    explicit BarChartView(QWidget* parent = nullptr);

    void setData(std::optional<BarChartData> data) { m_data = std::move(data); }
    const std::optional<BarChartData>& data() const { return m_data; }
    // The bucket key of each bar slot, left to right.
    const std::vector<double>& keys() const { return m_keys; }

protected:
    bool hasData() const override;
    Spans addSeries(QChart* chart, QCategoryAxis* xAxis, QValueAxis* yAxis) override;
    QString xLabel(double position) const override;

private:
    std::optional<BarChartData> m_data;
    std::vector<double> m_keys;
};
