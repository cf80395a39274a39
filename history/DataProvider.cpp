/*
 * Builds the points of a history chart from grouped battery rows. A mode picks hours, days, months
 * or range days; the matching period is worked out in the clock's time zone and clamped to the
 * stored history to get the bucket keys, while the query covers the whole period. Keys, rows and a
 * test that pairs them then go to the chartEntries hook, which a subclass overrides together with
 * figures(). A missing period or missing keys end the path before the database is read. The column
 * order in batteryStatusQuery and the column numbers in fetchBatteryStatus must change together.
 */
#include "history/DataProvider.h"

#include "foundation/Clock.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/HistoryManager.h"
#include "history/HistoryRowReader.h"

#include <algorithm>

namespace {

constexpr qint64 secondsPerHour = 3600;

// Works on UTC instants, so a clock change between the two dates counts with its real length; a
// fraction of a second is cut off.
qint64 secondsBetween(const QDateTime& from, const QDateTime& to) {
    return (to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch()) / 1000;
}

// Start of `date` in `zone`; a day whose midnight the zone skips starts at its first instant.
QDateTime startOf(const QDate& date, const QTimeZone& zone) {
    return date.isValid() ? date.startOfDay(zone) : QDateTime();
}

// Measures between two midnights instead of assuming 86400, so a changeover day gives 82800 or
// 90000. A date without a valid start or successor counts as 0.
qint64 daySeconds(const QDate& date, const QTimeZone& zone) {
    const QDateTime start = startOf(date, zone);
    const QDateTime end = startOf(date.addDays(1), zone);
    if (!start.isValid() || !end.isValid())
        return 0;
    return secondsBetween(start, end);
}

// Seconds of `day` whose wall-clock hour is `hour`: walks the day's stretches of constant UTC
// offset and intersects each stretch's wall-clock span with the hour.
qint64 hourSeconds(const QDate& day, qint64 hour, const QTimeZone& zone) {
    const QDateTime start = startOf(day, zone);
    const QDateTime end = startOf(day.addDays(1), zone);
    if (hour < 0 || hour > 23 || !start.isValid() || !end.isValid())
        return 0;
    // The bounds cut the day into stretches with one UTC offset each. A day without a clock change
    // has just two bounds, its start and its end.
    std::vector<qint64> bounds{start.toSecsSinceEpoch()};
    if (zone.hasTransitions()) {
        for (const QTimeZone::OffsetData& t : zone.transitions(start, end)) {
            const qint64 at = t.atUtc.toSecsSinceEpoch();
            // Strict comparisons drop a transition that falls exactly on the day's start or end,
            // which would only add a stretch of zero length.
            if (at > bounds.back() && at < end.toSecsSinceEpoch())
                bounds.push_back(at);
        }
    }
    bounds.push_back(end.toSecsSinceEpoch());
    // Wall-clock times are expressed as if they were UTC seconds, so that they compare directly
    // with an instant plus its offset.
    const qint64 wallMidnight = QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    const qint64 hourFrom = wallMidnight + hour * secondsPerHour;
    const qint64 hourTo = hourFrom + secondsPerHour;
    qint64 total = 0;
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        const qint64 offset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(bounds[i], QTimeZone::utc()));
        const qint64 wallFrom = bounds[i] + offset;
        const qint64 wallTo = bounds[i + 1] + offset;
        // When clocks jump from 02:00 to 03:00, the stretches cover 00:00-02:00 and 03:00-24:00,
        // so hour 2 gets 0. When they fall back from 03:00 to 02:00, the stretches cover
        // 00:00-03:00 and 02:00-24:00, and hour 2 gets 3600 from each, 7200 in total. The max with
        // 0 discards stretches that miss the hour.
        total += std::max<qint64>(0, std::min(wallTo, hourTo) - std::max(wallFrom, hourFrom));
    }
    return total;
}

} // namespace

// The clock, defaults, queues and usage reporter are held by reference and must outlive the
// provider. The connection is a function that is asked again for each fetch.
DataProvider::DataProvider(Clock& clock, UserDefaults& defaults, QueueManager& queues, UsageReporter& usage,
                           Connection connection)
    : m_clock(clock)
    , m_defaults(defaults)
    , m_queues(queues)
    , m_usage(usage)
    , m_connection(std::move(connection)) {}

QTimeZone DataProvider::timeZone() const {
    return m_clock.timeZone();
}

QDateTime DataProvider::now() const {
    return m_clock.now();
}

// The date is moved into the clock's zone before its year is taken: 31 December 23:30 UTC belongs
// to the next year in a zone one hour ahead.
std::optional<DatePeriod> DataProvider::yearInterval(const std::optional<QDateTime>& date) const {
    if (!date || !date->isValid())
        return std::nullopt;
    const QTimeZone zone = timeZone();
    const QDate day = date->toTimeZone(zone).date();
    const QDateTime start = startOf(QDate(day.year(), 1, 1), zone);
    const QDateTime end = startOf(QDate(day.year() + 1, 1, 1), zone);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return DatePeriod{start, end};
}

std::optional<DatePeriod> DataProvider::monthInterval(const std::optional<QDateTime>& date) const {
    if (!date || !date->isValid())
        return std::nullopt;
    const QTimeZone zone = timeZone();
    const QDate day = date->toTimeZone(zone).date();
    const QDate first(day.year(), day.month(), 1);
    const QDateTime start = startOf(first, zone);
    // Adding a month to the first of a month lands exactly on the next first; from the 31st, Qt
    // would shorten the result to the last day of a shorter month.
    const QDateTime end = startOf(first.addMonths(1), zone);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return DatePeriod{start, end};
}

std::optional<DatePeriod> DataProvider::dayInterval(const std::optional<QDateTime>& date) const {
    if (!date || !date->isValid())
        return std::nullopt;
    const QTimeZone zone = timeZone();
    const QDate day = date->toTimeZone(zone).date();
    const QDateTime start = startOf(day, zone);
    // The next midnight comes from the calendar date, not from adding 24 hours, which would miss
    // it on a changeover day.
    const QDateTime end = startOf(day.addDays(1), zone);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return DatePeriod{start, end};
}

DatePeriod DataProvider::clampToHistory(const DatePeriod& period) const {
    const double historyStart =
        m_defaults.doubleForKey(QString::fromLatin1(HistoryManager::startHistoryDate));
    const double periodStart = HistoryQuery::storedDate(period.start);
    const QDateTime current = now();
    DatePeriod clamped;
    // Both sides are compared in the stored number form. History that begins inside the period
    // moves the start forward, so no buckets are made for the time before it.
    clamped.start = historyStart >= periodStart ? HistoryQuery::dateFromStored(historyStart) : period.start;
    // A period still running stops at the present: a year chart drawn in May ends with month 5.
    if (current < period.end) {
        clamped.end = current;
    } else {
        // The end is exclusive, so a finished day ends at 00:00 of the next day, whose hour is 0.
        // One hour earlier gives 23, the key of the last bucket; the same step takes a month or a
        // year back to its last day.
        clamped.end = period.end.addSecs(-secondsPerHour);
        if (!clamped.end.isValid())
            return DatePeriod{current, current};
    }
    return clamped;
}

std::optional<std::vector<ChartPoint>>
DataProvider::chartEntries(const std::vector<qint64>&, const std::optional<std::vector<BatteryStatus>>&,
                           const MatchTest&) const {
    return std::nullopt;
}

// Each bucket kind fills the next larger calendar period: hours a day, days a month, months a
// year. Range days have no period of their own and get their keys from rangeKeys instead.
std::optional<DatePeriod> DataProvider::periodOf(BucketKind kind,
                                                 const std::optional<QDateTime>& date) const {
    switch (kind) {
    case BucketKind::hour:
        return dayInterval(date);
    case BucketKind::day:
        return monthInterval(date);
    case BucketKind::month:
        return yearInterval(date);
    case BucketKind::rangeDay:
        break;
    }
    return std::nullopt;
}

// Keys are local calendar numbers: hours 0-23, days 1-31, months 1-12. For a range day this is the
// day of the month, not the offset that rangeDayOffsets counts.
std::optional<qint64> DataProvider::component(const QDateTime& date, BucketKind kind) const {
    if (!date.isValid())
        return std::nullopt;
    const QDateTime local = date.toTimeZone(timeZone());
    switch (kind) {
    case BucketKind::hour:
        return local.time().hour();
    case BucketKind::day:
    case BucketKind::rangeDay:
        return local.date().day();
    case BucketKind::month:
        return local.date().month();
    }
    return std::nullopt;
}

// Compares a single calendar number, so it is only unambiguous for rows of one day, month or year,
// as the period of the query ensures. Ranges that can cross a month need rangeDayMatch.
DataProvider::MatchTest DataProvider::componentMatch(BucketKind kind) {
    switch (kind) {
    case BucketKind::hour:
        return [](qint64 key, const RowCalendar& row) { return row.hour == key; };
    case BucketKind::month:
        return [](qint64 key, const RowCalendar& row) { return row.month == key; };
    case BucketKind::day:
    case BucketKind::rangeDay:
        break;
    }
    return [](qint64 key, const RowCalendar& row) { return row.day == key; };
}

// Must name the same calendar part that componentMatch compares, or the groups would not line up
// with the keys. Range days group by day number, which keeps them apart only while no number
// occurs twice in the range.
const char* DataProvider::columnName(BucketKind kind) {
    switch (kind) {
    case BucketKind::hour:
        return "hour";
    case BucketKind::month:
        return "month";
    case BucketKind::day:
    case BucketKind::rangeDay:
        break;
    }
    return "day";
}

HistoryQuery DataProvider::batteryStatusQuery(const DatePeriod& period, BucketKind groupedBy,
                                              unsigned figures) {
    // Every stored month is 1-12, so naming them all filters nothing; it lets a year query walk the
    // covering month index one month at a time instead of sorting a year of rows.
    const QString months = groupedBy == BucketKind::month
                               ? QStringLiteral("month IN (1, 2, 3, 4, 5, 6, 7, 8, 9, "
                                                "10, 11, 12) AND ")
                               : QString();
    // With figures = 4, the four leading columns become NULL, NULL, avg(maxCapacity), NULL. Charge
    // cycles take the maximum, as a running count has no useful average.
    const auto figure = [figures](Figure f, const char* aggregate) {
        return QLatin1String((figures & f) ? aggregate : "NULL");
    };
    // The column name and the aggregates come from fixed sets, never from outside input.
    return HistoryQuery{
        QStringLiteral("SELECT %1, %2, %3, %4, dateTime, year, month, day, hour, minute, "
                       "stateOptions FROM BatteryStatus WHERE %5dateTime >= ? AND dateTime < ? "
                       // A row outside what a battery can report was damaged on disk; it
                       // joins no average.
                       "AND batteryLevelPercent BETWEEN 0 AND 100 AND capacity BETWEEN 0 AND 100000 "
                       "AND maxCapacity BETWEEN 0 AND 100000 AND chargeCycles BETWEEN 0 AND 1000000 "
                       "GROUP BY %6")
            .arg(figure(levelFigure, "avg(batteryLevelPercent)"), figure(capacityFigure, "avg(capacity)"),
                 figure(maxCapacityFigure, "avg(maxCapacity)"),
                 figure(chargeCyclesFigure, "max(chargeCycles)"), months,
                 QLatin1String(columnName(groupedBy))),
        {period.start, period.end}};
}

// The clamped ends decide the keys: with history from 10 March and today 20 March, the day keys
// are 10 to 20.
std::optional<DataProvider::GroupedKeys>
DataProvider::groupedKeys(BucketKind kind, const std::optional<QDateTime>& date) const {
    const std::optional<DatePeriod> period = periodOf(kind, date);
    if (!period)
        return std::nullopt;
    const DatePeriod clamped = clampToHistory(*period);
    const std::optional<qint64> first = component(clamped.start, kind);
    const std::optional<qint64> last = component(clamped.end, kind);
    // A clamped start that lies after the clamped end can give a first key above the last, which
    // means there is no bucket to draw.
    if (!first || !last || *first > *last)
        return std::nullopt;
    // The unclamped period goes along with the keys, because grouped() queries by it.
    GroupedKeys grouped{*period, {}};
    for (qint64 key = *first; key <= *last; ++key)
        grouped.keys.push_back(key);
    return grouped;
}

std::optional<std::vector<qint64>> DataProvider::rangeKeys(const std::optional<QDateTime>& start,
                                                           const std::optional<QDateTime>& end) const {
    if (!start || !end || !start->isValid() || !end->isValid())
        return std::nullopt;
    const DatePeriod clamped = clampToHistory(DatePeriod{*start, *end});
    // Offsets count from the requested start, not the clamped one, so keys stay tied to the range.
    // For the 1st to the 8th at midnight, finished and with history from the 3rd, the keys are 2
    // to 6.
    return rangeDayOffsets(clamped.start, clamped.end, *start);
}

std::optional<std::vector<ChartPoint>> DataProvider::grouped(const std::optional<QDateTime>& date,
                                                             BucketKind kind) const {
    const std::optional<GroupedKeys> buckets = groupedKeys(kind, date);
    if (!buckets)
        return std::nullopt;
    // The query and the reader must get the same figures: a column selected as NULL but expected
    // by the reader would look like a missing value and end the reading.
    const auto rows = fetchBatteryStatus(batteryStatusQuery(buckets->period, kind, figures()), figures());
    return chartEntries(buckets->keys, rows, componentMatch(kind));
}

std::optional<std::vector<ChartPoint>>
DataProvider::groupedByMonth(const std::optional<QDateTime>& date) const {
    return grouped(date, BucketKind::month);
}

std::optional<std::vector<ChartPoint>>
DataProvider::groupedByDay(const std::optional<QDateTime>& date) const {
    return grouped(date, BucketKind::day);
}

std::optional<std::vector<ChartPoint>>
DataProvider::groupedByHour(const std::optional<QDateTime>& date) const {
    return grouped(date, BucketKind::hour);
}

std::optional<std::vector<ChartPoint>>
DataProvider::seriesInRange(const std::optional<QDateTime>& start,
                            const std::optional<QDateTime>& end) const {
    const std::optional<std::vector<qint64>> offsets = rangeKeys(start, end);
    if (!offsets)
        return std::nullopt;
    // Both bounds can be dereferenced here, since rangeKeys returns nothing when either is absent.
    const auto rows = fetchBatteryStatus(
        batteryStatusQuery(DatePeriod{*start, *end}, BucketKind::rangeDay, figures()), figures());
    // The matcher takes the same reference day as rangeKeys; with another one, each key would
    // point at the wrong date.
    return chartEntries(*offsets, rows, rangeDayMatch(*start));
}

std::vector<qint64> DataProvider::rangeDayOffsets(const QDateTime& clampedStart, const QDateTime& clampedEnd,
                                                  const QDateTime& reference) const {
    std::vector<qint64> offsets;
    const QTimeZone zone = timeZone();
    if (!clampedStart.isValid() || !clampedEnd.isValid() || !reference.isValid())
        return offsets;
    const QDate referenceDay = reference.toTimeZone(zone).date();
    QDate day = clampedStart.toTimeZone(zone).date();
    QDateTime dayStart = startOf(day, zone);
    // An end before the first day begins gives an empty list. Past this check the first day is
    // known to belong, so the loop adds it before testing the next.
    if (!dayStart.isValid() || clampedEnd < dayStart)
        return offsets;
    while (true) {
        offsets.push_back(referenceDay.daysTo(day));
        // Stepping by calendar date and asking for each new midnight keeps the walk right across
        // days of 23 or 25 hours.
        day = day.addDays(1);
        dayStart = startOf(day, zone);
        if (!dayStart.isValid() || dayStart > clampedEnd)
            break;
    }
    return offsets;
}

// Compares the full date, so a range may cross a month: from 30 January, key 3 is 2 February. The
// test holds its own copy of the reference day and does not depend on the provider's lifetime.
DataProvider::MatchTest DataProvider::rangeDayMatch(const QDateTime& reference) const {
    const QDate referenceDay = reference.toTimeZone(timeZone()).date();
    return [referenceDay](qint64 key, const RowCalendar& row) {
        const QDate day = referenceDay.addDays(key);
        return day.year() == row.year && day.month() == row.month && day.day() == row.day;
    };
}

// Keys use the numbering of their kind, and an hour, day or month key outside its calendar range
// yields 0. Range days accept any offset that leads to a valid date.
qint64 DataProvider::bucketSeconds(BucketKind kind, const QDateTime& periodStart, qint64 key) const {
    const QTimeZone zone = timeZone();
    if (!periodStart.isValid())
        return 0;
    const QDate first = periodStart.toTimeZone(zone).date();
    switch (kind) {
    case BucketKind::hour:
        return hourSeconds(first, key, zone);
    case BucketKind::day:
        if (key < 1 || key > first.daysInMonth())
            return 0;
        return daySeconds(QDate(first.year(), first.month(), static_cast<int>(key)), zone);
    case BucketKind::month: {
        if (key < 1 || key > 12)
            return 0;
        const QDate month(first.year(), static_cast<int>(key), 1);
        const QDateTime start = startOf(month, zone);
        const QDateTime end = startOf(month.addMonths(1), zone);
        // Taken from the two month starts, so a clock change is included: a 31-day month that
        // loses an hour has 2674800 seconds, not 2678400.
        return start.isValid() && end.isValid() ? secondsBetween(start, end) : 0;
    }
    case BucketKind::rangeDay:
        return daySeconds(first.addDays(key), zone);
    }
    return 0;
}

// Only the week mode uses the end; the other modes derive their whole period from the calendar
// around the start.
std::optional<std::vector<ChartPoint>>
DataProvider::pointsForMode(HistoryDateMode mode, const std::optional<QDateTime>& start,
                            const std::optional<QDateTime>& end) const {
    switch (mode) {
    case HistoryDateMode::week:
        return seriesInRange(start, end);
    case HistoryDateMode::month:
        return groupedByDay(start);
    case HistoryDateMode::year:
        return groupedByMonth(start);
    case HistoryDateMode::day:
        break;
    }
    return groupedByHour(start);
}

std::optional<std::vector<BatteryStatus>> DataProvider::fetchBatteryStatus(const HistoryQuery& query,
                                                                           unsigned figures) const {
    return HistoryRowReader::fetch<BatteryStatus>(
        database(), query,
        [figures](const SQLite::Statement& statement) -> std::optional<BatteryStatus> {
            // A NULL matters only in a requested figure, since the query fills the unrequested
            // columns with NULL on purpose.
            const auto missing = [&](Figure f, int column) {
                return (figures & f) && statement.isColumnNull(column);
            };
            if (missing(levelFigure, 0) || missing(capacityFigure, 1) || missing(maxCapacityFigure, 2) ||
                missing(chargeCyclesFigure, 3))
                return std::nullopt;
            BatteryStatus row;
            if (figures & levelFigure)
                row.batteryLevelPercent = statement.getColumn(0).getDouble();
            if (figures & capacityFigure)
                row.capacity = statement.getColumn(1).getDouble();
            if (figures & maxCapacityFigure)
                row.maxCapacity = statement.getColumn(2).getDouble();
            if (figures & chargeCyclesFigure)
                row.chargeCycles = statement.getColumn(3).getInt64();
            // The date fields take columns 4 to 9, which puts the state options at 10.
            HistoryRowReader::readDate(statement, 4, row);
            row.stateOptions = StateOptions(statement.getColumn(10).getInt64());
            return row;
        },
        [](const SQLite::Exception&) {});
}

// Differs from the battery reader in reporting a database error to the usage reporter under code
// "4". A null second count ends the reading.
std::optional<std::vector<PowerHistory>> DataProvider::fetchPowerHistory(const HistoryQuery& query) const {
    return HistoryRowReader::fetch<PowerHistory>(
        database(), query,
        [](const SQLite::Statement& statement) -> std::optional<PowerHistory> {
            if (statement.isColumnNull(0))
                return std::nullopt;
            PowerHistory row;
            row.secondCount = statement.getColumn(0).getInt64();
            HistoryRowReader::readDate(statement, 1, row);
            row.stateOptions = StateOptions(statement.getColumn(7).getInt64());
            return row;
        },
        [this](const SQLite::Exception& e) {
            m_usage.trackError(QStringLiteral("4"), QString::fromUtf8(e.what()));
        });
}

SQLite::Database* DataProvider::database() const {
    // Calling an empty std::function would throw, so an unset connection is treated like a store
    // without one.
    return m_connection ? m_connection() : nullptr;
}

// With keys 1 to 4 and rows only for 2 (80) and 4 (70), the points are 80, 80, 80 and 70. No rows
// at all give no chart, as there is no value to repeat.
std::optional<std::vector<ChartPoint>>
DataProvider::carryForward(const std::vector<qint64>& keys,
                           const std::optional<std::vector<BatteryStatus>>& rows, const MatchTest& matches,
                           double (*value)(const BatteryStatus&)) {
    if (!rows || rows->empty())
        return std::nullopt;
    std::vector<ChartPoint> points;
    points.reserve(keys.size());
    double current = value(rows->front());
    for (qint64 key : keys) {
        for (const BatteryStatus& row : *rows) {
            if (matches(key, RowCalendar::of(row))) {
                // The first matching row wins, and its value also becomes the one that later keys
                // without rows repeat.
                current = value(row);
                break;
            }
        }
        points.push_back(ChartPoint{static_cast<double>(key), current});
    }
    return points;
}
