/*
 * Turns PowerHistory rows into stacked percentage bars with hour totals in the legend.
 * makePowerChartData passes deliver a callable that runs makeChartData, which asks stateSummary
 * for a full-height background and a summary. Depending on the mode, the summary comes from
 * groupedSummary or rangeSummary; both query the rows, split them by class and let
 * bucketTimeInState add them up per bucket. The StateClass values index the class rows, the
 * totals, the colours and the legend texts alike, so a change of their order must reach all of
 * these.
 */
#include "history/PowerDataProvider.h"

#include "foundation/Clock.h"
#include "foundation/QueueManager.h"
#include "foundation/SharedInstance.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/ChartPalette.h"
#include "history/ChartText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr double secondsPerHour = 3600.0;

} // namespace

// Tests the flags from the first match down, and the classes do not overlap. Without external
// power, a row that is neither full nor asleep counts as on battery even if its charging flag is
// set. Full wins over charging while awake, and a row that is both full and asleep gets no class.
std::optional<PowerDataProvider::StateClass> PowerDataProvider::stateClass(StateOptions state) {
    const bool full = state.contains(StateOptions::fullyCharged);
    const bool external = state.contains(StateOptions::externalChargeCapable);
    const bool isCharging = state.contains(StateOptions::charging);
    const bool asleep = state.contains(StateOptions::sleep);
    if (!external && !full && !asleep)
        return onBattery;
    if (external && isCharging && !full && !asleep)
        return charging;
    if (full && !asleep)
        return charged;
    if (!external && !isCharging && !full && asleep)
        return sleeping;
    return std::nullopt;
}

PowerDataProvider::ClassRows
PowerDataProvider::splitByClass(const std::optional<std::vector<PowerHistory>>& rows) {
    ClassRows lists;
    if (!rows)
        return lists;
    for (const PowerHistory& row : *rows) {
        // A row without a class is dropped here, so its seconds reach neither the bars nor the
        // legend hours, and a bucket's stack can stay below 100.
        if (const std::optional<StateClass> c = stateClass(row.stateOptions))
            lists[*c].push_back(row);
    }
    return lists;
}

namespace {
// " %.1fh" as C's printf rounds it (the exact binary value, so 0.25 gives "0.2h"), with a point
// whatever the process locale.
QString printfOneDecimalHours(double hours) {
    // The largest double has 309 digits before the point, so 400 characters hold any value with
    // one decimal and the conversion cannot run out of room.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), hours, std::chars_format::fixed, 1);
    return QLatin1Char(' ') + QString::fromLatin1(buffer.data(), result.ptr - buffer.data()) +
           QLatin1Char('h');
}
} // namespace

QString PowerDataProvider::legendLabel(StateClass stateClass, double hours, HistoryDateMode mode) {
    static const char* const keys[] = {"History.OnBattery", "History.Charging", "History.Charged",
                                       "History.Sleep"};
    static const char* const english[] = {"On Battery", "Charging", "Charged", "Sleep"};
    // llround rounds halves away from zero: 20.5 hours become "21h" and 0.4 hours become "0h". Day
    // mode keeps a decimal because its totals are small.
    const QString suffix = mode == HistoryDateMode::day
                               ? printfOneDecimalHours(hours)
                               : QString::asprintf(" %lldh", static_cast<long long>(std::llround(hours)));
    return ChartText::localized(keys[stateClass], english[stateClass]) + suffix;
}

// The period is half-open, so a row exactly at its end belongs to the next period and is not
// counted twice. The upper limit of 31622400 seconds is 366 days of 86400 seconds. Grouping by
// state as well as by bucket keeps the sums of different states apart, which splitByClass needs.
HistoryQuery PowerDataProvider::powerHistoryQuery(const DatePeriod& period, BucketKind groupedBy) {
    // The column name comes from a fixed set, never from outside input.
    return HistoryQuery{QStringLiteral("SELECT sum(secondCount), dateTime, year, month, day, hour, minute, "
                                       "stateOptions FROM PowerHistory WHERE dateTime >= ? AND dateTime < ? "
                                       // A damaged row (no interval is negative or longer than
                                       // a year) would swamp every sum.
                                       "AND secondCount BETWEEN 0 AND 31622400 "
                                       "GROUP BY stateOptions, %1")
                            .arg(QLatin1String(columnName(groupedBy))),
                        {period.start, period.end}};
}

PowerStateSummary PowerDataProvider::bucketTimeInState(const std::vector<qint64>& keys,
                                                       const QDateTime& periodStart, BucketKind kind,
                                                       const ClassRows& rows,
                                                       const MatchTest& matches) const {
    // Seconds per class over all buckets, in StateClass order; they become the legend hours at the
    // end.
    std::array<qint64, 4> totals{};
    bool hasData = false;
    std::vector<BarChartPoint> points;
    points.reserve(keys.size());
    for (qint64 key : keys) {
        // The length is asked for each bucket, since months and clock-change days differ. For a
        // bucket of 3600 seconds, 1800 seconds on battery give 50.
        const qint64 length = bucketSeconds(kind, periodStart, key);
        BarChartPoint point{static_cast<double>(key), {}};
        for (size_t i = 0; i < rows.size(); ++i) {
            qint64 seconds = 0;
            for (const PowerHistory& row : rows[i]) {
                if (matches(key, RowCalendar::of(row)))
                    seconds += row.secondCount;
            }
            // Every class adds a value, even a zero, so that a value's position in the stack still
            // tells its class.
            point.yValues.push_back(
                length > 0 ? static_cast<double>(seconds) / static_cast<double>(length) * 100.0 : 0.0);
            totals[i] += seconds;
            if (totals[i] > 0)
                hasData = true;
        }
        points.push_back(std::move(point));
    }
    // Without any counted second the points stay unset, which makeChartData takes as no chart; the
    // hours are filled in either way.
    PowerStateSummary summary;
    if (hasData)
        summary.stackedPoints = std::move(points);
    for (size_t i = 0; i < totals.size(); ++i)
        summary.hours[i] = static_cast<double>(totals[i]) / secondsPerHour;
    return summary;
}

std::optional<PowerStateSummary> PowerDataProvider::groupedSummary(const std::optional<QDateTime>& date,
                                                                   BucketKind kind) const {
    const std::optional<GroupedKeys> buckets = groupedKeys(kind, date);
    if (!buckets)
        return std::nullopt;
    // The same kind goes into the keys, the query's grouping and the matcher; with different
    // kinds, the summed rows would not line up with the buckets.
    const ClassRows rows = splitByClass(fetchPowerHistory(powerHistoryQuery(buckets->period, kind)));
    return bucketTimeInState(buckets->keys, buckets->period.start, kind, rows, componentMatch(kind));
}

std::optional<PowerStateSummary> PowerDataProvider::rangeSummary(const std::optional<QDateTime>& start,
                                                                 const std::optional<QDateTime>& end) const {
    const std::optional<std::vector<qint64>> keys = rangeKeys(start, end);
    if (!keys)
        return std::nullopt;
    // Both dates are dereferenced here without a check of their own, so this relies on rangeKeys
    // giving keys only when both are set.
    const ClassRows rows =
        splitByClass(fetchPowerHistory(powerHistoryQuery(DatePeriod{*start, *end}, BucketKind::rangeDay)));
    return bucketTimeInState(*keys, *start, BucketKind::rangeDay, rows, rangeDayMatch(*start));
}

PowerDataProvider::BackgroundAndSummary
PowerDataProvider::stateSummary(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                const std::optional<QDateTime>& end) const {
    // One point of height 100 for each key, both ends included: 0 to 23 gives 24 points.
    auto background = [](qint64 first, qint64 last) {
        std::vector<ChartPoint> points;
        for (qint64 key = first; key <= last; ++key)
            points.push_back(ChartPoint{static_cast<double>(key), 100.0});
        return points;
    };
    switch (mode) {
    case HistoryDateMode::week: {
        if (!start || !end || !start->isValid() || !end->isValid())
            return {std::nullopt, std::nullopt};
        std::vector<qint64> days = rangeDayOffsets(*start, *end, *start);
        // The last offset gets no background bar. The check is needed because pop_back on an empty
        // vector is undefined.
        if (!days.empty())
            days.pop_back();
        std::vector<ChartPoint> points;
        for (qint64 key : days)
            points.push_back(ChartPoint{static_cast<double>(key), 100.0});
        return {points, rangeSummary(start, end)};
    }
    case HistoryDateMode::month: {
        const std::optional<DatePeriod> period = monthInterval(start);
        if (!period)
            return {std::nullopt, std::nullopt};
        // The month's start must be read in the provider's zone: midnight on 1 March at UTC+1 is
        // still 28 February in UTC, which would give 28 days instead of 31.
        const int days = period->start.toTimeZone(timeZone()).date().daysInMonth();
        return {background(1, days), groupedSummary(start, BucketKind::day)};
    }
    case HistoryDateMode::year:
        return {background(1, 12), start ? groupedSummary(start, BucketKind::month) : std::nullopt};
    case HistoryDateMode::day:
        break;
    }
    // Day mode leaves the switch and ends here. Without a start the background still exists but
    // the summary does not, so makeChartData returns nothing.
    return {background(0, 23), start ? groupedSummary(start, BucketKind::hour) : std::nullopt};
}

std::optional<BarChartData> PowerDataProvider::makeChartData(HistoryDateMode mode,
                                                             const std::optional<QDateTime>& start,
                                                             const std::optional<QDateTime>& end) const {
    const auto [background, summary] = stateSummary(mode, start, end);
    if (!background)
        return std::nullopt;
    if (!summary || !summary->stackedPoints || summary->stackedPoints->empty())
        return std::nullopt;

    BarChartSeries backgroundSeries;
    for (const ChartPoint& point : *background)
        backgroundSeries.points.push_back(BarChartPoint{point.x, {point.y}});
    backgroundSeries.colors = {ChartPalette::slate()};
    backgroundSeries.legendSymbol = LegendSymbol::none;
    backgroundSeries.drawsValues = false;

    BarChartSeries stacked;
    stacked.points = *summary->stackedPoints;
    // Colours follow StateClass: red for on battery, orange for charging, green for charged and
    // blue for sleeping.
    stacked.colors = {ChartPalette::red(), ChartPalette::orange(), ChartPalette::green(),
                      ChartPalette::blue()};
    for (int i = onBattery; i <= sleeping; ++i)
        stacked.stackLabels.push_back(legendLabel(static_cast<StateClass>(i), summary->hours[i], mode));
    stacked.drawsValues = false;
    stacked.legendSymbol = LegendSymbol::circle;

    BarChartData data;
    data.series = {backgroundSeries, stacked};
    return data;
}

void PowerDataProvider::makePowerChartData(HistoryDateMode mode, const std::optional<QDateTime>& start,
                                           const std::optional<QDateTime>& end, Completion completion) const {
    // The lambda refers to this call's arguments, so it must not be run after the call has
    // returned.
    deliver<BarChartData>(std::move(completion), [&] { return makeChartData(mode, start, end); });
}

namespace {
// Constant initialization makes the holder usable before any dynamic initializer runs, whatever
// the order of the translation units.
constinit SharedInstance<const PowerDataProvider> installedPowerDataProvider("PowerDataProvider");
}

const PowerDataProvider& PowerDataProvider::shared() {
    return installedPowerDataProvider.required();
}

void PowerDataProvider::setShared(const PowerDataProvider* instance) {
    installedPowerDataProvider.installOrReset(instance);
}
