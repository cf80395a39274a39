#pragma once
// The full-charge capacity page of the history, with the battery's design capacity as a line.

#include "windows/BaseLineChartVC.h"

#include <memory>

class CapacityDataProvider;

class CapacityHistoryVC : public BaseLineChartVC {
    Q_OBJECT
public:
    CapacityHistoryVC(ChartPageEnvironment environment, std::shared_ptr<const CapacityDataProvider> provider,
                      QWidget* parent = nullptr);

protected:
    std::function<void()> chartJob(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                   const std::optional<QDateTime>& end,
                                   DataCompletion completion) const override;
    QString usageEventValue() const override { return QStringLiteral("CapacityHistory"); }

private:
    std::shared_ptr<const CapacityDataProvider> m_provider;
};
