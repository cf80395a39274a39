/*
 * Builds the battery capacity chart for a period. makeBatteryCapacityDataSet hands makeChartData
 * to deliver together with the caller's completion; makeChartData draws the points of the chosen
 * mode as a filled line and adds a line at 100 percent.
 */
#include "history/UsageDataProvider.h"

#include "foundation/Clock.h"
#include "foundation/QueueManager.h"
#include "foundation/SharedInstance.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/ChartPalette.h"
#include "history/ChartText.h"
#include "history/LineChartBuilder.h"

#include <cmath>

// Gives carryForward the rule for a row's value: the level with its fraction cut off, so 79.9 is
// plotted as 79 and 100 appears only for a full 100.
std::optional<std::vector<ChartPoint>>
UsageDataProvider::chartEntries(const std::vector<qint64>& keys,
                                const std::optional<std::vector<BatteryStatus>>& rows,
                                const MatchTest& matches) const {
    return carryForward(keys, rows, matches,
                        [](const BatteryStatus& row) { return std::trunc(row.batteryLevelPercent); });
}

std::optional<LineChartData> UsageDataProvider::makeChartData(HistoryDateMode mode,
                                                              const std::optional<QDateTime>& start,
                                                              const std::optional<QDateTime>& end) const {
    std::optional<LineChartData> data = LineChartBuilder::filledChart(
        pointsForMode(mode, start, end), ChartText::localized("History.BatteryCapacity", "Battery Capacity"),
        ChartPalette::orange(), LineShape::horizontalBezier, 1.0);
    // Without a filled chart there is no first series for the reference line to be built from.
    if (!data)
        return std::nullopt;
    // The battery series has to stay in front, since the reference line is derived from it and
    // appended after it.
    data->series.push_back(LineChartBuilder::referenceLine(data->series.front(), 100.0,
                                                           QStringLiteral("100%"), ChartPalette::green()));
    return data;
}

void UsageDataProvider::makeBatteryCapacityDataSet(HistoryDateMode mode,
                                                   const std::optional<QDateTime>& start,
                                                   const std::optional<QDateTime>& end,
                                                   Completion completion) const {
    // The lambda borrows mode, start and end by reference, so it is valid only until this call
    // returns.
    deliver<LineChartData>(std::move(completion), [&] { return makeChartData(mode, start, end); });
}

namespace {
// constinit makes the compiler reject any run-time initialization, so the holder is ready before
// other static objects are constructed.
constinit SharedInstance<const UsageDataProvider> installedUsageDataProvider("UsageDataProvider");
}

const UsageDataProvider& UsageDataProvider::shared() {
    return installedUsageDataProvider.required();
}

void UsageDataProvider::setShared(const UsageDataProvider* instance) {
    installedUsageDataProvider.installOrReset(instance);
}
