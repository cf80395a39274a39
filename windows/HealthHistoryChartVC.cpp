/*
 * Packs the provider and the requested period into a job for the base class, which leaves the time
 * and place of the work to whoever runs it.
 */
#include "windows/HealthHistoryChartVC.h"

#include "history/HealthDataProvider.h"

HealthHistoryChartVC::HealthHistoryChartVC(ChartPageEnvironment environment,
                                           std::shared_ptr<const HealthDataProvider> provider,
                                           QWidget* parent)
    : BaseLineChartVC(QStringLiteral("HealthHistoryChartVC"), environment, parent)
    , m_provider(std::move(provider)) {}

std::function<void()> HealthHistoryChartVC::chartJob(HistoryDateMode mode,
                                                     const std::optional<QDateTime>& start,
                                                     const std::optional<QDateTime>& end,
                                                     DataCompletion completion) const {
    // Captures copies and not this, so the job can still run after the page has been deleted.
    return [provider = m_provider, mode, start, end, completion = std::move(completion)] {
        provider->makeChargeCyclesDataSet(mode, start, end, completion);
    };
}
