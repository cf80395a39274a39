/*
 * Builds the chart of full-charge capacity over time, with the design capacity as a reference line
 * when it is known. chartData() hands makeChartData() to the inherited deliver() together with the
 * completion; makeChartData() gets its points from pointsForMode() and has LineChartBuilder style
 * them. chartEntries() supplies the part specific to this provider, the value read from each
 * history row.
 */
#include "history/CapacityDataProvider.h"

#include "app/BatteryService.h"
#include "foundation/Clock.h"
#include "foundation/QueueManager.h"
#include "foundation/SharedInstance.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/ChartPalette.h"
#include "history/ChartText.h"
#include "history/LineChartBuilder.h"

CapacityDataProvider::CapacityDataProvider(Clock& clock, UserDefaults& defaults, QueueManager& queues,
                                           UsageReporter& usage, Connection connection,
                                           DesignCapacity designCapacity)
    : DataProvider(clock, defaults, queues, usage, std::move(connection))
    , m_designCapacity(std::move(designCapacity)) {}

std::optional<std::vector<ChartPoint>>
CapacityDataProvider::chartEntries(const std::vector<qint64>& keys,
                                   const std::optional<std::vector<BatteryStatus>>& rows,
                                   const MatchTest& matches) const {
    // Only the value picked from a row is decided here; matching rows to keys is left to
    // carryForward() and `matches`.
    return carryForward(keys, rows, matches, [](const BatteryStatus& row) { return row.maxCapacity; });
}

std::optional<LineChartData> CapacityDataProvider::makeChartData(HistoryDateMode mode,
                                                                 const std::optional<QDateTime>& start,
                                                                 const std::optional<QDateTime>& end) const {
    std::optional<LineChartData> data = LineChartBuilder::filledChart(
        pointsForMode(mode, start, end),
        ChartText::localized("History.FullChargeCapacity", "FullCharge Capacity"), ChartPalette::blue(),
        LineShape::horizontalBezier);
    // Checked before front() is used below; with no chart there is no reference line on its own
    // either.
    if (!data)
        return std::nullopt;
    // The source may be an empty function or may answer nothing; in both cases the chart keeps
    // just its capacity series. It is asked at each build, so a new answer shows in the next
    // chart.
    if (const std::optional<qint64> design = m_designCapacity ? m_designCapacity() : std::nullopt) {
        data->series.push_back(LineChartBuilder::referenceLine(
            data->series.front(), static_cast<double>(*design),
            ChartText::localized("History.DesignCapacity", "Design Capacity"), ChartPalette::red()));
    }
    return data;
}

void CapacityDataProvider::chartData(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                     const std::optional<QDateTime>& end, Completion completion) const {
    // The lambda captures the arguments by reference, so it must not be run after this call has
    // returned.
    deliver<LineChartData>(std::move(completion), [&] { return makeChartData(mode, start, end); });
}

namespace {
// constinit guarantees initialisation before any dynamic initialiser runs, so start-up order
// cannot expose an unconstructed holder.
constinit SharedInstance<const CapacityDataProvider> installedCapacityDataProvider("CapacityDataProvider");
}

const CapacityDataProvider& CapacityDataProvider::shared() {
    return installedCapacityDataProvider.required();
}

void CapacityDataProvider::setShared(const CapacityDataProvider* instance) {
    installedCapacityDataProvider.installOrReset(instance);
}
