#pragma once
// The power-states page of the history: per bucket the share of time on battery, charging,
// charged and asleep as stacked bars over grey full-height bars, with the hours in the legend.

#include "history/BarChartData.h"
#include "windows/ChartPageEnvironment.h"
#include "windows/ChartVCProtocol.h"
#include "windows/ViewController.h"

#include <memory>

class BarChartView;
class PowerDataProvider;

class PowerHistoryChartVC : public ViewController, public ChartVCProtocol {
    Q_OBJECT
public:
    PowerHistoryChartVC(ChartPageEnvironment environment, std::shared_ptr<const PowerDataProvider> provider,
                        QWidget* parent = nullptr);

    BarChartView* barChartView() const { return m_barChartView; }

    void loadChart(HistoryDateMode mode, const std::optional<QDateTime>& date,
                   Completion completion) override;
    void loadChartInRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end,
                          Completion completion) override;

    // In week and month mode an absent start leaves the chart as it was.
    void setChartData(std::optional<BarChartData> data, HistoryDateMode mode,
                      const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void load(HistoryDateMode mode, std::optional<QDateTime> start, std::optional<QDateTime> end,
              Completion completion);

    ChartPageEnvironment m_environment;
    std::shared_ptr<const PowerDataProvider> m_provider;
    BarChartView* m_barChartView = nullptr;
};
