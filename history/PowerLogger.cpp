/*
 * Turns battery readings into stored history: a status row for a complete reading and, when the
 * charging, full or external-power flags change, interval rows for the time the old state lasted.
 * A notification leads to powerSourceDidChange, which closes the running interval with
 * flushStopwatch, begins the next with restartStopwatch and then logs the status. The flush has to
 * come first, because a restart replaces the start date from which the old interval is measured.
 * Battery and stopwatch are read on the calling thread, and the values are copied into work for
 * the database queue, where the SQL runs.
 */
#include "history/PowerLogger.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "history/HistoryRowWriter.h"
#include "history/HistoryStore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <cmath>

namespace {

constexpr qint64 hourMs = 3600 * 1000;

// Division that rounds down for negative values too. C++ truncates -1 / 3600000 to 0; here the
// remainder is not zero and the signs differ, so the result is -1. Plain division would place an
// instant before the epoch in the hour after its own.
qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

// The stopwatch gets a callback instead of a number, so each of its readings asks the battery
// afresh. The callback captures this, which stays valid because the class cannot be copied.
PowerLogger::PowerLogger(const HistoryLoggingContext& context)
    : m_context(context)
    , m_powerStopwatch(context.clock, [this] { return currentPercent(); }) {}

// The observer callback captures this, so it must not stay registered after the logger is gone.
PowerLogger::~PowerLogger() {
    m_context.center.removeObserver(this);
}

std::optional<double> PowerLogger::currentPercent() const {
    if (!m_context.battery)
        return std::nullopt;
    return m_context.battery->batteryLevelPercent();
}

// All three flags must be known. A partial reading gives nothing, and callers then leave the
// running interval as it is instead of closing it on a guessed state.
std::optional<PowerLogger::PowerState> PowerLogger::currentPowerState() const {
    if (!m_context.battery)
        return std::nullopt;
    const std::optional<bool> charging = m_context.battery->isCharging();
    const std::optional<bool> full = m_context.battery->isFullyCharged();
    const std::optional<bool> external = m_context.battery->isExternalChargeCapable();
    if (!charging || !full || !external)
        return std::nullopt;
    return PowerState{*charging, *full, *external};
}

// Starts the interval and remembers its flags together, since powerSourceDidChange compares the
// next reading with these flags to decide whether the interval is over.
void PowerLogger::restartStopwatch(const PowerState& state) {
    m_powerStopwatch.start(state.options());
    m_isCurrentCharging = state.isCharging;
    m_isCurrentFully = state.isFullyCharged;
    m_isCurrentExternalChargeCapable = state.isExternalChargeCapable;
}

void PowerLogger::applyHistoryLoggingSetting() {
    const bool enabled = m_context.preferences.isEnableHistoryLogging();
    // Without a change there is nothing to do; this also keeps a repeated call from registering
    // the observer twice or cutting the interval.
    if (enabled == m_isEnableHistoryLogging)
        return;
    m_isEnableHistoryLogging = enabled;
    if (enabled) {
        // With an unknown state the stopwatch is not restarted here, but the observer is still
        // added, so a later complete reading can start it.
        if (const std::optional<PowerState> state = currentPowerState()) {
            flushStopwatch();
            restartStopwatch(*state);
        }
        m_context.center.addObserver(this, BatteryService::didUpdateNotification,
                                     [this](const Notification&) { updateHistoryData(); });
    } else {
        // Flush before clear: the interval's value is taken during the flush, and clear drops the
        // start date it needs. The write may still be queued when clear runs, as it holds its own
        // copy.
        flushStopwatch();
        m_powerStopwatch.clear();
        m_context.center.removeObserver(this, BatteryService::didUpdateNotification);
    }
}

void PowerLogger::updateHistoryData() {
    powerSourceDidChange();
}

void PowerLogger::powerSourceDidChange() {
    // Taken before anything else, so the status row carries the time of the reading and not that
    // of the work done in between.
    const QDateTime readingTime = m_context.clock.now();
    const std::optional<PowerState> state = currentPowerState();
    if (!state)
        return;
    // A stopwatch that is not running yet starts with the first reading, even when the reading
    // matches the flags the store was created with.
    if (!m_powerStopwatch.isRunning() || state->isCharging != m_isCurrentCharging ||
        state->isFullyCharged != m_isCurrentFully ||
        state->isExternalChargeCapable != m_isCurrentExternalChargeCapable) {
        flushStopwatch();
        restartStopwatch(*state);
    }
    logBatteryStatus(readingTime, state->options());
}

// Cuts the interval at this moment even when the flags are unchanged, unlike powerSourceDidChange.
// An unknown state leaves the interval running.
void PowerLogger::updatePowerState() {
    if (const std::optional<PowerState> state = currentPowerState()) {
        flushStopwatch();
        restartStopwatch(*state);
    }
}

void PowerLogger::flushStopwatch() {
    queuePowerInterval(false);
}

void PowerLogger::flushStopwatchSync() {
    queuePowerInterval(true);
}

// Measures the interval up to now and queues its write. The stopwatch itself is not touched, so a
// caller that goes on measuring has to restart or clear it; otherwise the next flush covers the
// same time again.
void PowerLogger::queuePowerInterval(bool wait) {
    const QDateTime end = m_context.clock.now();
    const std::optional<PowerStopwatchValue> value = m_powerStopwatch.valueAt(end);
    DispatchWork work;
    // No work is made when no interval runs, when it is shorter than one second, or when the clock
    // was set back behind its start.
    if (value && value->seconds > 0)
        work = [this, value = *value, end] { writePowerInterval(value, end); };
    if (!wait) {
        if (work)
            m_context.queues.databaseAsync(std::move(work));
        return;
    }
    // Waiting also drains the writes queued before, so that nothing is pending at sleep or quit.
    m_context.queues.databaseSync(work ? std::move(work) : DispatchWork([] {}));
}

void PowerLogger::logBatteryStatus(const QDateTime& time, StateOptions state) {
    if (!m_context.battery)
        return;
    const std::optional<double> level = m_context.battery->batteryLevelPercent();
    const std::optional<qint64> capacity = m_context.battery->currentCapacity();
    const std::optional<qint64> maxCapacity = m_context.battery->maxCapacity();
    const std::optional<qint64> cycles = m_context.battery->cycleCount();
    // One unknown value drops the whole row, so no column is filled with a made-up figure. The
    // finite check also keeps out a percentage that came from a division by zero.
    if (!level || !capacity || !maxCapacity || !cycles || !std::isfinite(*level))
        return;
    // The zone is fixed together with the time, so a zone change before the queued work runs
    // cannot shift the calendar fields.
    const QTimeZone zone = m_context.clock.timeZone();
    m_context.queues.databaseAsync([this, time, zone, state, level = *level, capacity = *capacity,
                                    maxCapacity = *maxCapacity, cycles = *cycles] {
        const std::optional<HistoryRowWriter::CalendarComponents> c =
            HistoryRowWriter::calendarComponents(time, zone);
        SQLite::Database* db = m_context.store.connection();
        if (!c || !db)
            return;
        try {
            SQLite::Statement insert(*db,
                                     "INSERT INTO \"BatteryStatus\" (\"batteryLevelPercent\", \"capacity\", "
                                     "\"maxCapacity\", \"chargeCycles\", \"dateTime\", \"year\", \"month\", "
                                     "\"day\", \"hour\", \"minute\", \"stateOptions\") "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, level);
            insert.bind(2, static_cast<int64_t>(capacity));
            insert.bind(3, static_cast<int64_t>(maxCapacity));
            insert.bind(4, static_cast<int64_t>(cycles));
            // The date and its five calendar fields take places 5 to 10, so the state follows at
            // 11.
            HistoryRowWriter::bindDate(insert, 5, time, *c);
            insert.bind(11, static_cast<int64_t>(state.rawValue()));
            insert.exec();
        } catch (const std::exception& e) {
            // The next reading writes another row, but a store that takes none (read-only, full,
            // wrong schema) is lost history the user is told of, once.
            m_context.store.reportWriteFailure(QString::fromUtf8(e.what()));
        }
    });
}

void PowerLogger::writePowerInterval(const PowerStopwatchValue& value, const QDateTime& end) {
    if (!value.startDate.isValid())
        return;
    const std::vector<PowerHistory> rows = powerHistoryRows(value, end, m_context.clock.timeZone());
    SQLite::Database* db = m_context.store.connection();
    if (!db)
        return;
    const qint64 average = value.averageSecPercent;
    // Only intervals on battery with a known rate count. The first figure of the process is
    // accepted as it is; later ones must stay below ten times the last stored one: after 200, 1999
    // is stored and 2000 is not. Such an outlier loses only its average; the interval rows are
    // still written.
    const bool recordsAverage =
        value.stateOptions.isEmpty() && average >= 1 &&
        (m_averageSecPercentLastUpdate == 0 || average < 10 * m_averageSecPercentLastUpdate);
    try {
        // The average and all hour pieces are stored together or not at all: an exception before
        // commit destroys the transaction, which rolls it back.
        SQLite::Transaction transaction(*db);
        if (recordsAverage) {
            SQLite::Statement insert(
                *db,
                "INSERT INTO \"AverageTimePerCharge\" (\"averageTime\", \"recordTimestamp\") VALUES (?, ?)");
            insert.bind(1, static_cast<int64_t>(average));
            insert.bind(2, HistoryQuery::storedDate(value.startDate));
            insert.exec();
        }
        SQLite::Statement insert(*db,
                                 "INSERT INTO \"PowerHistory\" (\"secondCount\", \"dateTime\", \"year\", "
                                 "\"month\", \"day\", \"hour\", \"minute\", \"stateOptions\") "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const PowerHistory& row : rows) {
            // SQLite refuses new bindings on a statement that has been stepped, so it is reset
            // before each row.
            insert.reset();
            insert.bind(1, static_cast<int64_t>(row.secondCount));
            HistoryRowWriter::bindDate(insert, 2, row.dateTime, row);
            insert.bind(8, static_cast<int64_t>(row.stateOptions.rawValue()));
            insert.exec();
        }
        transaction.commit();
        // Only a stored figure becomes the guard's reference.
        if (recordsAverage)
            m_averageSecPercentLastUpdate = average;
    } catch (const std::exception& e) {
        qCWarning(lcHistory).noquote() << QString("Writing the power interval failed: ") + e.what();
        m_context.store.reportWriteFailure(QString::fromUtf8(e.what()));
    }
}

std::vector<PowerHistory> PowerLogger::powerHistoryRows(const PowerStopwatchValue& value,
                                                        const QDateTime& end, const QTimeZone& zone) {
    std::vector<PowerHistory> rows;
    if (!value.startDate.isValid() || !end.isValid() || !zone.isValid())
        return rows;
    const qint64 startMs = value.startDate.toMSecsSinceEpoch();
    const qint64 endMs = end.toMSecsSinceEpoch();
    // An end at or before the start gives no rows. Each pass moves on to a later boundary, so the
    // loop ends.
    for (qint64 pieceStart = startMs; pieceStart < endMs;) {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(pieceStart, QTimeZone::utc());
        const std::optional<HistoryRowWriter::CalendarComponents> c =
            HistoryRowWriter::calendarComponents(start, zone);
        // Ends the split here but keeps the pieces made so far.
        if (!c)
            break;
        // The clock hour that holds this instant, at the offset in force there.
        const qint64 offsetMs = static_cast<qint64>(zone.offsetFromUtc(start)) * 1000;
        // Rounds down in local time and converts back, which matters for offsets that are not
        // whole hours. At +05:30, 04:45 UTC is 10:15 local; the hour starts at 10:00 local, which
        // is 04:30 UTC.
        const qint64 hourStart = floorDiv(pieceStart + offsetMs, hourMs) * hourMs - offsetMs;
        const qint64 pieceEnd = std::min(hourStart + hourMs, endMs);
        // From 10:59:58.500 to 11:00:01.500 the rows get 1 and 2 seconds: 1500 / 1000 = 1, then
        // 3000 / 1000 - 1 = 2. Truncating each piece alone would give 1 and 1. A short piece can
        // get 0 seconds and still has a row.
        PowerHistory row;
        // Counted from the interval's start, so that the whole seconds of the pieces add up.
        row.secondCount = (pieceEnd - startMs) / 1000 - (pieceStart - startMs) / 1000;
        row.dateTime = start;
        row.year = c->year;
        row.month = c->month;
        row.day = c->day;
        row.hour = c->hour;
        row.minute = c->minute;
        row.stateOptions = value.stateOptions;
        rows.push_back(row);
        pieceStart = pieceEnd;
    }
    return rows;
}
