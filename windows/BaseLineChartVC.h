#pragma once
// Base of the line-chart pages of the history: styles its chart once, animates it on every
// appearance, and sets the horizontal axis and the data of a period. A page asks its provider for
// the data on the database queue and draws it on the main thread.

#include "history/LineChartData.h"
#include "windows/ChartPageEnvironment.h"
#include "windows/ChartVCProtocol.h"
#include "windows/ViewController.h"

#include <optional>

class LineChartView;

class BaseLineChartVC : public ViewController, public ChartVCProtocol {
    Q_OBJECT
public:
    using DataCompletion = std::function<void(std::optional<LineChartData>)>;

    BaseLineChartVC(const QString& identifier, ChartPageEnvironment environment, QWidget* parent = nullptr);

    LineChartView* lineChartView() const { return m_lineChartView; }

    void loadChart(HistoryDateMode mode, const std::optional<QDateTime>& date,
                   Completion completion) override;
    void loadChartInRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end,
                          Completion completion) override;

    virtual void setupChart();
    // In week and month mode an absent start leaves the chart as it was.
    virtual void setChartData(std::optional<LineChartData> data, HistoryDateMode mode,
                              const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    // The job for the database queue, in which the page's provider builds the chart and hands it
    // to `completion` on the main queue. It holds the provider, never the page.
    virtual std::function<void()> chartJob(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                           const std::optional<QDateTime>& end,
                                           DataCompletion completion) const = 0;
    // The "History Section" value of the page's usage event.
    virtual QString usageEventValue() const = 0;
    const ChartPageEnvironment& environment() const { return m_environment; }

private:
    void load(HistoryDateMode mode, std::optional<QDateTime> start, std::optional<QDateTime> end,
              Completion completion);

    ChartPageEnvironment m_environment;
    LineChartView* m_lineChartView = nullptr;
};
