/*
 * Gives the shared line-chart page its battery-level data and a fixed vertical scale, both by
 * overriding steps of BaseLineChartVC.
 */
#include "windows/UsageHistoryChartVC.h"

#include "history/UsageDataProvider.h"
#include "windows/LineChartView.h"

UsageHistoryChartVC::UsageHistoryChartVC(ChartPageEnvironment environment,
                                         std::shared_ptr<const UsageDataProvider> provider, QWidget* parent)
    : BaseLineChartVC(QStringLiteral("UsageHistoryChartVC"), environment, parent)
    , m_provider(std::move(provider)) {}

std::function<void()> UsageHistoryChartVC::chartJob(HistoryDateMode mode,
                                                    const std::optional<QDateTime>& start,
                                                    const std::optional<QDateTime>& end,
                                                    DataCompletion completion) const {
    // The job holds copies of the dates and a share of the provider, and does not capture the
    // page, so it can still run after the caller's arguments or the page itself are gone.
    return [provider = m_provider, mode, start, end, completion = std::move(completion)] {
        provider->makeBatteryCapacityDataSet(mode, start, end, completion);
    };
}

void UsageHistoryChartVC::setupChart() {
    // The base goes first, so the range below is applied on top of its setup.
    BaseLineChartVC::setupChart();
    // A charge level reads best on its whole scale, with room for the 100 % line at the top.
    lineChartView()->setLeftAxisRange(std::make_pair(0.0, 105.0));
}
