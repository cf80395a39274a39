/*
 * Supplies the chart base class with a deferred job that asks the shared capacity provider for a
 * period's data.
 */
#include "windows/CapacityHistoryVC.h"

#include "history/CapacityDataProvider.h"

CapacityHistoryVC::CapacityHistoryVC(ChartPageEnvironment environment,
                                     std::shared_ptr<const CapacityDataProvider> provider, QWidget* parent)
    : BaseLineChartVC(QStringLiteral("CapacityHistoryVC"), environment, parent)
    , m_provider(std::move(provider)) {}

std::function<void()> CapacityHistoryVC::chartJob(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                                  const std::optional<QDateTime>& end,
                                                  DataCompletion completion) const {
    // The job keeps its own reference to the provider and its own copies of the dates, so it can
    // run after the page is gone.
    return [provider = m_provider, mode, start, end, completion = std::move(completion)] {
        provider->chartData(mode, start, end, completion);
    };
}
