#pragma once
// The line chart view of the history pages: each series drawn straight, stepped or as a
// horizontal Bézier curve (sampled here, so that the curve never leaves the span between two
// neighbouring values), optionally filled down to the axis.

#include "history/LineChartData.h"
#include "windows/ChartView.h"

class LineChartView : public ChartView {
    Q_OBJECT
public:
    explicit LineChartView(QWidget* parent = nullptr);

    void setData(std::optional<LineChartData> data) { m_data = std::move(data); }
    const std::optional<LineChartData>& data() const { return m_data; }

    // The points drawn for a series' shape: a step holds each value until the next point; a
    // horizontal Bézier leaves and reaches each point level.
    static std::vector<ChartPoint> drawnPoints(const LineChartSeries& series);

protected:
    bool hasData() const override;
    Spans addSeries(QChart* chart, QCategoryAxis* xAxis, QValueAxis* yAxis) override;

private:
    std::optional<LineChartData> m_data;
};
