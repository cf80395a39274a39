#include "history/CapacityDataProvider.h"

#include "app/BatteryService.h"
#include "foundation/Clock.h"
#include "foundation/QueueManager.h"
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
    return carryForward(keys, rows, matches, [](const BatteryStatus& row) { return row.maxCapacity; });
}

std::optional<LineChartData> CapacityDataProvider::makeChartData(HistoryDateMode mode,
                                                                 const std::optional<QDateTime>& start,
                                                                 const std::optional<QDateTime>& end) const {
    std::optional<std::vector<ChartPoint>> points = pointsForMode(mode, start, end);
    if (!points || points->size() < 2)
        return std::nullopt;
    LineChartSeries main;
    main.label = ChartText::localized("History.FullChargeCapacity", "FullCharge Capacity");
    main.points = std::move(*points);
    main.lineWidth = 2.0;
    main.lineColor = ChartPalette::blue();
    main.shape = LineShape::horizontalBezier;
    main.fillsArea = true;
    main.fillColor = ChartPalette::blue();
    main.legendSymbol = LegendSymbol::circle;
    LineChartData data;
    data.series.push_back(main);
    if (const std::optional<qint64> design = m_designCapacity ? m_designCapacity() : std::nullopt) {
        data.series.push_back(LineChartBuilder::referenceLine(
            main, static_cast<double>(*design),
            ChartText::localized("History.DesignCapacity", "Design Capacity"), ChartPalette::red()));
    }
    return data;
}

void CapacityDataProvider::chartData(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                     const std::optional<QDateTime>& end, Completion completion) const {
    deliver<LineChartData>(std::move(completion), [&] { return makeChartData(mode, start, end); });
}

const CapacityDataProvider& CapacityDataProvider::shared() {
    static const CapacityDataProvider* provider =
        new CapacityDataProvider(Clock::shared(), UserDefaults::standard(), QueueManager::shared(),
                                 UsageReporter::shared(), historyConnection(), [] {
                                     const BatteryService* battery = BatteryService::shared();
                                     return battery ? battery->designCapacity() : std::nullopt;
                                 });
    return *provider;
}
