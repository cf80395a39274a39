/*
 * Draws the battery's charge cycles over a day, week, month or year as a stepped line.
 * makeChargeCyclesDataSet passes makeChartData to the inherited deliver together with the caller's
 * completion, and makeChartData turns the points from the inherited pointsForMode into the
 * finished chart. The object adds no state of its own, so all methods are const.
 */
#include "history/HealthDataProvider.h"

#include "foundation/Clock.h"
#include "foundation/QueueManager.h"
#include "foundation/SharedInstance.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/ChartPalette.h"
#include "history/ChartText.h"
#include "history/LineChartBuilder.h"

std::optional<std::vector<ChartPoint>>
HealthDataProvider::chartEntries(const std::vector<qint64>& keys,
                                 const std::optional<std::vector<BatteryStatus>>& rows,
                                 const MatchTest& matches) const {
    // Only the figure differs from other charts: the integer count becomes a real because chart
    // points hold reals.
    return carryForward(keys, rows, matches,
                        [](const BatteryStatus& row) { return static_cast<double>(row.chargeCycles); });
}

std::optional<LineChartData> HealthDataProvider::makeChartData(HistoryDateMode mode,
                                                               const std::optional<QDateTime>& start,
                                                               const std::optional<QDateTime>& end) const {
    return LineChartBuilder::filledChart(pointsForMode(mode, start, end),
                                         ChartText::localized("History.ChargeCycles", "Charge Cycles"),
                                         ChartPalette::blue(), LineShape::stepped);
}

void HealthDataProvider::makeChargeCyclesDataSet(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                                 const std::optional<QDateTime>& end,
                                                 Completion completion) const {
    // The builder captures the arguments by reference, so it must run before this call returns and
    // must not be stored.
    deliver<LineChartData>(std::move(completion), [&] { return makeChartData(mode, start, end); });
}

namespace {
// constinit fixes the initial state at compile time, so use does not depend on the order of static
// initialisation.
constinit SharedInstance<const HealthDataProvider> installedHealthDataProvider("HealthDataProvider");
}

const HealthDataProvider& HealthDataProvider::shared() {
    return installedHealthDataProvider.required();
}

void HealthDataProvider::setShared(const HealthDataProvider* instance) {
    installedHealthDataProvider.installOrReset(instance);
}
