/*
 * Answers the average-time-per-charge question and carries out the two clear commands on the
 * store's single connection. Each operation fetches the connection anew and gives up quietly when
 * there is none. Database errors are caught here and reported or logged, so callers see no
 * exception from them. A clear changes the tables first and announces it on the main queue only
 * after that has succeeded.
 */
#include "history/HistoryMaintenance.h"

#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/HistoryQuery.h"
#include "history/HistoryStore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <cmath>

HistoryMaintenance::HistoryMaintenance(QueueManager& queues, Clock& clock, UserDefaults& defaults,
                                       NotificationCenter& center, UsageReporter& usage, HistoryStore& store,
                                       const void* sender)
    : m_queues(queues)
    , m_clock(clock)
    , m_defaults(defaults)
    , m_center(center)
    , m_usage(usage)
    , m_store(store)
    , m_sender(sender) {}

namespace {
constexpr double maximumChargeSeconds = 1000.0 * 3600.0;
}

// An empty reply means that the store could not answer; a reply starting with true and no text
// means that it answered but has no usable average.
BatteryService::AverageTimeReply HistoryMaintenance::averageTimePerChargeReply() {
    SQLite::Database* db = m_store.connection();
    if (!db)
        return {};
    const QDateTime now = m_clock.now();
    // Seven calendar days back in the user's zone (a daylight-saving change keeps the clock time).
    QDateTime from = now.toTimeZone(m_clock.timeZone()).addDays(-7);
    if (!from.isValid())
        from = now;
    std::optional<double> average;
    try {
        SQLite::Statement select(*db, "SELECT avg(\"averageTime\") FROM \"AverageTimePerCharge\" "
                                      "WHERE \"recordTimestamp\" >= ? AND \"recordTimestamp\" <= ?");
        select.bind(1, HistoryQuery::storedDate(from));
        select.bind(2, HistoryQuery::storedDate(now));
        // avg() over no rows still yields one row, holding NULL, so a successful step alone does
        // not prove that there is a figure.
        if (select.executeStep() && !select.getColumn(0).isNull())
            average = select.getColumn(0).getDouble();
    } catch (const std::exception& e) {
        m_usage.trackError("3", QString::fromUtf8(e.what()));
        return {};
    }
    // Seconds per percent: a full charge beyond a thousand hours, or below nothing, is a damaged
    // row, not a battery.
    if (!average || !std::isfinite(*average) || *average < 0 || *average * 100.0 > maximumChargeSeconds)
        return {true, std::nullopt};
    // For example, 250 seconds per percent gives 25000 seconds: 6 whole hours, then 3400 seconds
    // left, which is 56 whole minutes, so the text is "6:56". Seconds are dropped, not rounded.
    const double total = *average * 100.0;
    const qint64 hours = static_cast<qint64>(total / 3600.0);
    const qint64 minutes = (static_cast<qint64>(total) - hours * 3600) / 60;
    return {true, QString::number(hours) + ':' + QString::number(minutes).rightJustified(2, u'0')};
}

std::optional<QString> HistoryMaintenance::averageTimePerChargeText() {
    return averageTimePerChargeReply().text;
}

void HistoryMaintenance::clearHistory() {
    SQLite::Database* db = m_store.connection();
    if (!db)
        return;
    try {
        // Without a commit the transaction rolls back when it goes out of scope, so a failure in
        // the second delete also restores the first table. AverageTimePerCharge is not touched, so
        // the average survives a clear.
        SQLite::Transaction transaction(*db);
        db->exec("DELETE FROM \"BatteryStatus\"");
        db->exec("DELETE FROM \"PowerHistory\"");
        transaction.commit();
    } catch (const std::exception& e) {
        qCWarning(lcHistory).noquote() << QString("Clearing the history failed: ") + e.what();
        return;
    }
    // Reached only after the commit: a failed clear keeps the old start date along with the old
    // rows.
    m_defaults.set(HistoryStore::startHistoryDate, m_clock.nowSeconds());
    m_defaults.synchronize();
    // The weak pointer expires with this object, so a notification still queued by then is
    // dropped. The check relies on the object being destroyed on the main thread, where this block
    // runs.
    m_queues.mainAsync([this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.lock())
            m_center.post(historyLoggingDataDidUpdateNotification, m_sender);
    });
}

void HistoryMaintenance::clearBatteryUsage() {
    SQLite::Database* db = m_store.connection();
    if (!db)
        return;
    try {
        // A single statement is atomic by itself and needs no explicit transaction.
        db->exec("DELETE FROM \"EnergyHistory\"");
    } catch (const std::exception& e) {
        qCWarning(lcHistory).noquote() << QString("Clearing the battery usage failed: ") + e.what();
        return;
    }
    m_queues.mainAsync([this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.lock())
            m_center.post(batteryUsageLoggingDataDidUpdateNotification, m_sender);
    });
}
