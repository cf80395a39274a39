#pragma once
// Base of the history chart providers: the calendar periods and buckets of a chart (hours of a
// day, days of a month, months of a year, days of a range) in the clock's time zone, the
// clamping of a period to the stored history, and the grouped BatteryStatus query whose rows a
// subclass turns into chart points. Runs on the database queue; subclasses hand their chart data
// to the main queue.

#include "foundation/QueueManager.h"
#include "history/BatteryStatus.h"
#include "history/ChartPoint.h"
#include "history/DatePeriod.h"
#include "history/HistoryDateMode.h"
#include "history/HistoryQuery.h"
#include "history/PowerHistory.h"
#include "history/RowCalendar.h"

#include <QDateTime>
#include <QTimeZone>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

class Clock;
class UsageReporter;
class UserDefaults;

class DataProvider {
public:
    // The history database connection, or null when the store has none. Called on the database
    // queue only.
    using Connection = std::function<SQLite::Database*()>;
    using MatchTest = std::function<bool(qint64 key, const RowCalendar& row)>;

    enum class BucketKind { hour, day, month, rangeDay };
    // The grouped figures of a BatteryStatus row. A year chart aggregates 525,600 readings once
    // per figure, so a chart asks only for the figures its hook reads; the others stay 0.
    enum Figure : unsigned {
        levelFigure = 1,
        capacityFigure = 2,
        maxCapacityFigure = 4,
        chargeCyclesFigure = 8,
        allFigures = 15,
    };

    DataProvider(Clock& clock, UserDefaults& defaults, QueueManager& queues, UsageReporter& usage,
                 Connection connection);
    virtual ~DataProvider() = default;

    std::optional<DatePeriod> yearInterval(const std::optional<QDateTime>& date) const;
    std::optional<DatePeriod> monthInterval(const std::optional<QDateTime>& date) const;
    std::optional<DatePeriod> dayInterval(const std::optional<QDateTime>& date) const;
    // The part of the period that has history and is not in the future; a finished period ends
    // an hour before its end, so that its last bucket stays inside it.
    DatePeriod clampToHistory(const DatePeriod& period) const;

    // The figures that chartEntries reads.
    virtual unsigned figures() const { return allFigures; }
    // Turns the bucket keys and grouped rows into chart points; the base makes none.
    virtual std::optional<std::vector<ChartPoint>>
    chartEntries(const std::vector<qint64>& keys, const std::optional<std::vector<BatteryStatus>>& rows,
                 const MatchTest& matches) const;

    std::optional<std::vector<ChartPoint>> groupedByMonth(const std::optional<QDateTime>& date) const;
    std::optional<std::vector<ChartPoint>> groupedByDay(const std::optional<QDateTime>& date) const;
    std::optional<std::vector<ChartPoint>> seriesInRange(const std::optional<QDateTime>& start,
                                                         const std::optional<QDateTime>& end) const;
    std::optional<std::vector<ChartPoint>> groupedByHour(const std::optional<QDateTime>& date) const;

    // Whole calendar days from the reference's day to each day from the clamped start's day to
    // the clamped end (a day that begins exactly at the clamped end is listed).
    std::vector<qint64> rangeDayOffsets(const QDateTime& clampedStart, const QDateTime& clampedEnd,
                                        const QDateTime& reference) const;
    // Range key k is the k-th calendar day after the reference's day, whatever the length of
    // the days between (a daylight-saving day has 23 or 25 hours).
    MatchTest rangeDayMatch(const QDateTime& reference) const;
    // The real length of bucket `key` of the period that begins at `periodStart`: 0 for an hour
    // the clock skips, 7200 for an hour it repeats, 23 or 25 hours for a changeover day.
    qint64 bucketSeconds(BucketKind kind, const QDateTime& periodStart, qint64 key) const;

    // The calendar component that a bucket of `kind` is keyed by.
    std::optional<qint64> component(const QDateTime& date, BucketKind kind) const;
    static MatchTest componentMatch(BucketKind kind);
    static const char* columnName(BucketKind kind);

    // A figure left out is selected as NULL, so that the columns keep their places.
    static HistoryQuery batteryStatusQuery(const DatePeriod& period, BucketKind groupedBy,
                                           unsigned figures = allFigures);

protected:
    QTimeZone timeZone() const;
    QDateTime now() const;
    QueueManager& queues() const { return m_queues; }
    std::optional<DatePeriod> periodOf(BucketKind kind, const std::optional<QDateTime>& date) const;
    struct GroupedKeys {
        DatePeriod period;
        std::vector<qint64> keys;
    };
    // The period of kind `kind` that holds `date`, and its bucket keys from the clamped start's to
    // the clamped end's; nothing without a period or when the clamped part has no bucket.
    std::optional<GroupedKeys> groupedKeys(BucketKind kind, const std::optional<QDateTime>& date) const;
    // The day keys of a range: each calendar day from the clamped start's to the clamped end,
    // counted from the start's day; nothing for a missing or invalid bound.
    std::optional<std::vector<qint64>> rangeKeys(const std::optional<QDateTime>& start,
                                                 const std::optional<QDateTime>& end) const;
    // The chart points of a line chart for a history page mode: hours of a day, days of a week
    // range, days of a month or months of a year.
    std::optional<std::vector<ChartPoint>> pointsForMode(HistoryDateMode mode,
                                                         const std::optional<QDateTime>& start,
                                                         const std::optional<QDateTime>& end) const;

    // Row readers: nothing without a connection or when a row cannot be read, an empty list when
    // the statement cannot be prepared; reading stops at the first row with a null aggregate
    // among `figures`.
    std::optional<std::vector<BatteryStatus>> fetchBatteryStatus(const HistoryQuery& query,
                                                                 unsigned figures = allFigures) const;
    std::optional<std::vector<PowerHistory>> fetchPowerHistory(const HistoryQuery& query) const;

    // One point per key; a key without rows repeats the value before it, and keys before the
    // first matched row take the first row's value.
    static std::optional<std::vector<ChartPoint>>
    carryForward(const std::vector<qint64>& keys, const std::optional<std::vector<BatteryStatus>>& rows,
                 const MatchTest& matches, double (*value)(const BatteryStatus&));

    // Builds a chart on the calling thread and hands it to the main queue: the completion runs
    // there exactly once, with no chart when building failed.
    template <typename Result>
    void deliver(std::function<void(std::optional<Result>)> completion,
                 const std::function<std::optional<Result>()>& build) const {
        std::optional<Result> result;
        try {
            result = build();
        } catch (const std::exception&) {
            result.reset();
        }
        if (completion)
            m_queues.mainAsync(
                [completion = std::move(completion), result = std::move(result)] { completion(result); });
    }

private:
    SQLite::Database* database() const;
    std::optional<std::vector<ChartPoint>> grouped(const std::optional<QDateTime>& date,
                                                   BucketKind kind) const;

    Clock& m_clock;
    UserDefaults& m_defaults;
    QueueManager& m_queues;
    UsageReporter& m_usage;
    Connection m_connection;
};
