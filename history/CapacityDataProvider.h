#pragma once
// The full-charge capacity chart of the history page: the average full-charge capacity per
// bucket, with the battery's design capacity as a reference line when it is known.

#include "history/DataProvider.h"
#include "history/LineChartData.h"

#include <functional>

class CapacityDataProvider : public DataProvider {
public:
    using Completion = std::function<void(std::optional<LineChartData>)>;
    // The battery reader's design capacity in mAh; nothing without a reader or a value.
    using DesignCapacity = std::function<std::optional<qint64>()>;

    CapacityDataProvider(Clock& clock, UserDefaults& defaults, QueueManager& queues, UsageReporter& usage,
                         Connection connection, DesignCapacity designCapacity);

    // The instance that the composition root installed.
    static const CapacityDataProvider& shared();
    static void setShared(const CapacityDataProvider* instance);

    unsigned figures() const override { return maxCapacityFigure; }
    std::optional<std::vector<ChartPoint>> chartEntries(const std::vector<qint64>& keys,
                                                        const std::optional<std::vector<BatteryStatus>>& rows,
                                                        const MatchTest& matches) const override;

    // Database queue: builds the chart and runs `completion` once on the main queue.
    void chartData(HistoryDateMode mode, const std::optional<QDateTime>& start,
                   const std::optional<QDateTime>& end, Completion completion) const;
    // The chart itself, on the calling thread.
    std::optional<LineChartData> makeChartData(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                               const std::optional<QDateTime>& end) const;

private:
    DesignCapacity m_designCapacity;
};
