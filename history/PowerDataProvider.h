#pragma once
// The power-history chart: per bucket of a day, week, month or year the share of time spent on
// battery, charging, charged and asleep, from the PowerHistory rows, with the period's hours per
// state in the legend.

#include "history/BarChartData.h"
#include "history/DataProvider.h"
#include "history/PowerStateSummary.h"

#include <array>
#include <functional>
#include <utility>

class PowerDataProvider : public DataProvider {
public:
    using Completion = std::function<void(std::optional<BarChartData>)>;
    // Stack positions, bottom up.
    enum StateClass { onBattery = 0, charging = 1, charged = 2, sleeping = 3 };
    using ClassRows = std::array<std::vector<PowerHistory>, 4>;
    using BackgroundAndSummary =
        std::pair<std::optional<std::vector<ChartPoint>>, std::optional<PowerStateSummary>>;

    using DataProvider::DataProvider;

    // The instance that the composition root installed.
    static const PowerDataProvider& shared();
    static void setShared(const PowerDataProvider* instance);

    // Database queue: builds the chart and runs `completion` once on the main queue.
    void makePowerChartData(HistoryDateMode mode, const std::optional<QDateTime>& start,
                            const std::optional<QDateTime>& end, Completion completion) const;
    std::optional<BarChartData> makeChartData(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                              const std::optional<QDateTime>& end) const;

    BackgroundAndSummary stateSummary(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                      const std::optional<QDateTime>& end) const;
    // Hours of a day, days of a month or months of a year.
    std::optional<PowerStateSummary> groupedSummary(const std::optional<QDateTime>& date,
                                                    BucketKind kind) const;
    // Calendar days of a range.
    std::optional<PowerStateSummary> rangeSummary(const std::optional<QDateTime>& start,
                                                  const std::optional<QDateTime>& end) const;
    // Each bucket's seconds per class as a percentage of the bucket's real length; a bucket of
    // no length (an hour the clock skips) shows 0.
    PowerStateSummary bucketTimeInState(const std::vector<qint64>& keys, const QDateTime& periodStart,
                                        BucketKind kind, const ClassRows& rows,
                                        const MatchTest& matches) const;

    // The class a row's power state counts in; nothing for external power that is neither
    // charging nor full, and for sleep on external power.
    static std::optional<StateClass> stateClass(StateOptions state);
    static ClassRows splitByClass(const std::optional<std::vector<PowerHistory>>& rows);
    // "On Battery 3.5h" in day mode, "On Battery 21h" otherwise.
    static QString legendLabel(StateClass stateClass, double hours, HistoryDateMode mode);
    static HistoryQuery powerHistoryQuery(const DatePeriod& period, BucketKind groupedBy);
};
