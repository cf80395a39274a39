#pragma once
// The charge-cycles chart of the history page: the largest cycle count per bucket, drawn as
// steps.

#include "history/DataProvider.h"
#include "history/LineChartData.h"

#include <functional>

class HealthDataProvider : public DataProvider {
public:
    using Completion = std::function<void(std::optional<LineChartData>)>;
    using DataProvider::DataProvider;

    // The instance that the composition root installed.
    static const HealthDataProvider& shared();
    static void setShared(const HealthDataProvider* instance);

    unsigned figures() const override { return chargeCyclesFigure; }
    std::optional<std::vector<ChartPoint>> chartEntries(const std::vector<qint64>& keys,
                                                        const std::optional<std::vector<BatteryStatus>>& rows,
                                                        const MatchTest& matches) const override;

    // Database queue: builds the chart and runs `completion` once on the main queue.
    void makeChargeCyclesDataSet(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                 const std::optional<QDateTime>& end, Completion completion) const;
    std::optional<LineChartData> makeChartData(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                               const std::optional<QDateTime>& end) const;
};
