/*
 * Records which applications used energy while the computer ran on battery. Switching the setting
 * on subscribes to the sampler's update notification and restarts its timer; each notification
 * then takes a snapshot of the running applications and queues it for the database, where one
 * transaction writes its rows. The sampler must be set before the setting is applied, because a
 * repeated call with an unchanged setting returns early and starts no timer.
 */
#include "history/EnergyLogger.h"

#include "app/BatteryService.h"
#include "app/EnergyService.h"
#include "app/PreferencesManager.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "history/HistoryRowWriter.h"
#include "history/HistoryStore.h"

#include <SQLiteCpp/SQLiteCpp.h>

EnergyLogger::EnergyLogger(const HistoryLoggingContext& context)
    : m_context(context) {}

EnergyLogger::~EnergyLogger() {
    // The registered callback captures this object, so it must be gone before the object is.
    m_context.center.removeObserver(this);
}

void EnergyLogger::setEnergyService(EnergyService* sampler) {
    m_sampler = sampler;
}

void EnergyLogger::applyBatteryUsageLoggingSetting() {
    const bool enabled = m_context.preferences.isEnableBatteryUsageLogging();
    // Without this check, a second call with the setting on would register the observer again and
    // restart the timer.
    if (enabled == m_isEnableBatteryUsageLogging)
        return;
    m_isEnableBatteryUsageLogging = enabled;
    const QString statisticsDidUpdate =
        QString::fromLatin1(EnergyService::statisticsDataDidUpdateNotification);
    if (enabled) {
        m_context.center.addObserver(this, statisticsDidUpdate,
                                     [this](const Notification&) { updateEnergyData(); });
        if (!m_sampler)
            return;
        // The old timer is invalidated before it is replaced, so that two timers do not drive the
        // sampler at once.
        if (m_sampler->statisticsTimer)
            m_sampler->statisticsTimer->invalidate();
        m_sampler->statisticsTimer.reset();
        std::shared_ptr<Timer> timer = m_context.clock.scheduleTimer(
            EnergyService::defaultTimeInterval, true, m_sampler->timerAction(), QVariant(true));
        // The first sample starts now rather than a whole interval later.
        m_sampler->updateDataWithTimer(*timer);
        m_sampler->statisticsTimer = std::move(timer);
    } else {
        if (m_sampler && m_sampler->statisticsTimer) {
            m_sampler->statisticsTimer->invalidate();
            m_sampler->statisticsTimer.reset();
        }
        m_context.center.removeObserver(this, statisticsDidUpdate);
    }
}

void EnergyLogger::updateEnergyData() {
    logEnergyUsage();
}

void EnergyLogger::logEnergyUsage() {
    // Battery usage is what was used on battery: a sample taken on mains, or while the power
    // source is not known, is not logged.
    if (!m_sampler || !m_context.battery)
        return;
    const std::optional<bool> external = m_context.battery->isExternalChargeCapable();
    if (!external || *external)
        return;
    // Time and zone are taken here, not in the queued task, so the rows carry the moment of the
    // sample even when the queue is busy.
    const QDateTime time = m_context.clock.now();
    const QTimeZone zone = m_context.clock.timeZone();
    m_context.queues.databaseAsync(
        [this, time, zone, items = m_sampler->runningApplications()] { writeEnergyRows(time, zone, items); });
}

void EnergyLogger::writeEnergyRows(const QDateTime& time, const QTimeZone& zone,
                                   const QList<ApplicationItem>& items) {
    const std::optional<HistoryRowWriter::CalendarComponents> c =
        HistoryRowWriter::calendarComponents(time, zone);
    if (!c)
        return;
    QList<ApplicationItem> kept;
    for (const ApplicationItem& item : items) {
        // An application with neither power nor processor use adds nothing to a sum of power, so
        // it gets no row.
        if (item.power > 0 || item.cpu > 0)
            kept.append(item);
    }
    SQLite::Database* db = m_context.store.connection();
    if (!db || kept.isEmpty())
        return;
    try {
        // If an insert throws, the transaction is destroyed without a commit and rolls back, so a
        // sample is stored whole or not at all.
        SQLite::Transaction transaction(*db);
        SQLite::Statement insert(
            *db, "INSERT INTO \"EnergyHistory\" (\"processName\", \"cpuPercent\", \"power\", "
                 "\"path\", \"dateTime\", \"year\", \"month\", \"day\", \"hour\", \"minute\") "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const ApplicationItem& item : kept) {
            // SQLite refuses new bindings on a statement that has run until it is reset.
            insert.reset();
            insert.clearBindings();
            insert.bind(1, item.name.toStdString());
            insert.bind(2, item.cpu);
            insert.bind(3, item.power);
            if (item.application && item.application->bundleURL().isLocalFile())
                insert.bind(4, item.application->bundleURL().toLocalFile().toStdString());
            else
                insert.bind(4);
            HistoryRowWriter::bindDate(insert, 5, time, *c);
            insert.exec();
        }
        transaction.commit();
    } catch (const std::exception& e) {
        qCWarning(lcHistory).noquote() << QString("Writing the energy rows failed: ") + e.what();
        m_context.store.reportWriteFailure(QString::fromUtf8(e.what()));
    }
}
