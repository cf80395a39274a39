/*
 * Specialises the line chart page through two overrides: the job that fetches the data and the
 * value that names the page in usage events.
 */
#pragma once
// The charge-cycles page of the history: the cycle count per bucket, drawn as steps.

#include "windows/BaseLineChartVC.h"

#include <memory>

class HealthDataProvider;

class HealthHistoryChartVC : public BaseLineChartVC {
    Q_OBJECT
public:
    HealthHistoryChartVC(ChartPageEnvironment environment, std::shared_ptr<const HealthDataProvider> provider,
                         QWidget* parent = nullptr);

protected:
    std::function<void()> chartJob(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                   const std::optional<QDateTime>& end,
                                   DataCompletion completion) const override;
    QString usageEventValue() const override { return QStringLiteral("HealthHistory"); }

private:
    // Shared ownership lets a pending job keep the provider alive after the page is gone.
    std::shared_ptr<const HealthDataProvider> m_provider;
};
