#include "history/HealthDataProvider.h"

#include "foundation/Clock.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/ChartPalette.h"
#include "history/ChartText.h"

std::optional<std::vector<ChartPoint>>
HealthDataProvider::chartEntries(const std::vector<qint64>& keys,
                                 const std::optional<std::vector<BatteryStatus>>& rows,
                                 const MatchTest& matches) const {
    return carryForward(keys, rows, matches,
                        [](const BatteryStatus& row) { return static_cast<double>(row.chargeCycles); });
}

std::optional<LineChartData> HealthDataProvider::makeChartData(HistoryDateMode mode,
                                                               const std::optional<QDateTime>& start,
                                                               const std::optional<QDateTime>& end) const {
    std::optional<std::vector<ChartPoint>> points = pointsForMode(mode, start, end);
    if (!points || points->size() < 2)
        return std::nullopt;
    LineChartSeries main;
    main.label = ChartText::localized("History.ChargeCycles", "Charge Cycles");
    main.points = std::move(*points);
    main.lineWidth = 2.0;
    main.lineColor = ChartPalette::blue();
    main.shape = LineShape::stepped;
    main.fillsArea = true;
    main.fillColor = ChartPalette::blue();
    main.legendSymbol = LegendSymbol::circle;
    LineChartData data;
    data.series.push_back(main);
    return data;
}

void HealthDataProvider::makeChargeCyclesDataSet(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                                 const std::optional<QDateTime>& end,
                                                 Completion completion) const {
    deliver<LineChartData>(std::move(completion), [&] { return makeChartData(mode, start, end); });
}

const HealthDataProvider& HealthDataProvider::shared() {
    static const HealthDataProvider* provider =
        new HealthDataProvider(Clock::shared(), UserDefaults::standard(), QueueManager::shared(),
                               UsageReporter::shared(), historyConnection());
    return *provider;
}
