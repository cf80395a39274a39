#pragma once
// The battery-level chart of the history page: the average charge per bucket in whole percent,
// with a 100 % reference line.

#include "history/DataProvider.h"
#include "history/LineChartData.h"

#include <functional>

class UsageDataProvider : public DataProvider {
public:
    using Completion = std::function<void(std::optional<LineChartData>)>;
    using DataProvider::DataProvider;

    // The instance that the composition root installed.
    static const UsageDataProvider& shared();
    static void setShared(const UsageDataProvider* instance);

    unsigned figures() const override { return levelFigure; }
    std::optional<std::vector<ChartPoint>> chartEntries(const std::vector<qint64>& keys,
                                                        const std::optional<std::vector<BatteryStatus>>& rows,
                                                        const MatchTest& matches) const override;

    // Database queue: builds the chart and runs `completion` once on the main queue.
    void makeBatteryCapacityDataSet(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                    const std::optional<QDateTime>& end, Completion completion) const;
    std::optional<LineChartData> makeChartData(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                               const std::optional<QDateTime>& end) const;
};
