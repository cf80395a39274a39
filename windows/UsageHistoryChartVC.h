#pragma once
// The battery-level page of the history: the average charge per bucket with the 100 % line, on
// an axis from 0 to 100 %.

#include "windows/BaseLineChartVC.h"

#include <memory>

class UsageDataProvider;

class UsageHistoryChartVC : public BaseLineChartVC {
    Q_OBJECT
public:
    UsageHistoryChartVC(ChartPageEnvironment environment, std::shared_ptr<const UsageDataProvider> provider,
                        QWidget* parent = nullptr);

    void setupChart() override;

protected:
    std::function<void()> chartJob(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                   const std::optional<QDateTime>& end,
                                   DataCompletion completion) const override;
    QString usageEventValue() const override { return QStringLiteral("UsageHistory"); }

private:
    std::shared_ptr<const UsageDataProvider> m_provider;
};
