#pragma once
// The history store's front: the operations that the rest of the application asks of the history,
// handed to the classes that do the work by concern (the store file, the power and status logging,
// the energy logging, the stored lists and the maintenance queries). The one connection is used
// only on the database queue.

#include "app/ApplicationItem.h"
#include "app/BatteryService.h"
#include "history/BatteryStatus.h"
#include "history/EnergyHistory.h"
#include "history/EnergyLogger.h"
#include "history/ExcludedAppRecord.h"
#include "history/HistoryMaintenance.h"
#include "history/HistoryRowWriter.h"
#include "history/HistoryStore.h"
#include "history/PowerHistory.h"
#include "history/PowerLogger.h"
#include "history/PowerStopwatch.h"
#include "history/PowerStopwatchValue.h"
#include "history/QuitAppRecord.h"
#include "history/StateOptions.h"
#include "history/StoredAppLists.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

class BatteryService;
class Clock;
class EnergyService;
class NotificationCenter;
class PreferencesManager;
class QueueManager;
class UsageReporter;
class UserDefaults;

class HistoryManager {
public:
    using StateOptions = ::StateOptions;
    using EnergyHistory = ::EnergyHistory;
    using PowerHistory = ::PowerHistory;
    using BatteryStatus = ::BatteryStatus;
    using CalendarComponents = HistoryRowWriter::CalendarComponents;

    // The store's folder under the user's data folder, and its files.
    static constexpr const char* folderName = HistoryStore::folderName;
    static constexpr const char* databaseFileName = HistoryStore::databaseFileName;
    static constexpr const char* versionFileName = HistoryStore::versionFileName;
    static constexpr const char* currentVersion = HistoryStore::currentVersion;
    // User-defaults key: seconds since 1970 from which history exists.
    static constexpr const char* startHistoryDate = HistoryStore::startHistoryDate;
    // Posted after the user's clear commands, with this store as sender.
    static constexpr const char* historyLoggingDataDidUpdateNotification =
        HistoryMaintenance::historyLoggingDataDidUpdateNotification;
    static constexpr const char* batteryUsageLoggingDataDidUpdateNotification =
        HistoryMaintenance::batteryUsageLoggingDataDidUpdateNotification;

    // The store that the composition root installed.
    static HistoryManager& shared();
    static void setShared(HistoryManager* history);

    // `dataLocation` is the folder that holds the store's folder; empty means there is none.
    // `battery` may be null: the machine has no battery reader.
    HistoryManager(QueueManager& queues, Clock& clock, UserDefaults& defaults, NotificationCenter& center,
                   UsageReporter& usage, PreferencesManager& preferences, BatteryService* battery,
                   QString dataLocation);
    ~HistoryManager();
    HistoryManager(const HistoryManager&) = delete;
    HistoryManager& operator=(const HistoryManager&) = delete;

    // Main thread, once: opens the store and applies the logging settings.
    void start();

    // Database queue. Opens or creates the store under `dataLocation` and brings its schema up to
    // date; without success there is no connection for the rest of the run.
    void openDatabase(const QString& dataLocation) { m_store.open(dataLocation); }
    // Database queue, with a connection. Each creates what is missing in one transaction and
    // throws the first failure.
    void createTables() { m_store.createTables(false); }
    void createSettingsTables() { m_store.createTables(true); }
    // Database queue.
    bool hasConnection() const { return m_store.connection() != nullptr; }
    // Failures that lose history or turn it off, told once each (see HistoryStore); set before
    // start().
    void setProblemHandler(HistoryStore::ProblemHandler handler) {
        m_store.setProblemHandler(std::move(handler));
    }
    SQLite::Database* connection() const { return m_store.connection(); }
    // Database queue: the last figure stored in AverageTimePerCharge by this process.
    qint64 averageSecPercentLastUpdate() const { return m_power.averageSecPercentLastUpdate(); }

    // Main thread: applies the current value of the history-logging setting.
    void applyHistoryLoggingSetting() { m_power.applyHistoryLoggingSetting(); }
    bool isEnableHistoryLogging() const { return m_power.isEnableHistoryLogging(); }

    // Main thread.
    void powerSourceDidChange() { m_power.powerSourceDidChange(); }
    void updatePowerState() { m_power.updatePowerState(); }
    void flushStopwatch() { m_power.flushStopwatch(); }
    void flushStopwatchSync() { m_power.flushStopwatchSync(); }
    void logBatteryStatus(const QDateTime& time, StateOptions state) {
        m_power.logBatteryStatus(time, state);
    }
    // Database queue: writes one interval ending at `end`.
    void writePowerInterval(const PowerStopwatchValue& value, const QDateTime& end) {
        m_power.writePowerInterval(value, end);
    }

    PowerStopwatch& powerStopwatch() { return m_power.powerStopwatch(); }
    bool isCurrentCharging() const { return m_power.isCurrentCharging(); }
    bool isCurrentFully() const { return m_power.isCurrentFully(); }
    bool isCurrentExternalChargeCapable() const { return m_power.isCurrentExternalChargeCapable(); }

    // MARK: Energy logging

    // The sampler that battery-usage logging drives; none means that logging writes nothing.
    void setEnergyService(EnergyService* sampler) { m_energy.setEnergyService(sampler); }
    // Main thread: applies the current value of the battery-usage-logging setting.
    void applyBatteryUsageLoggingSetting() { m_energy.applyBatteryUsageLoggingSetting(); }
    bool isEnableBatteryUsageLogging() const { return m_energy.isEnableBatteryUsageLogging(); }
    // Main thread, on "statisticsDataDidUpdate": queues the sampler's current list, but only when
    // the battery reader says that the machine runs on battery right now.
    void updateEnergyData() { m_energy.updateEnergyData(); }
    void logEnergyUsage() { m_energy.logEnergyUsage(); }
    // Database queue: one EnergyHistory row per item that used power or processor time, in one
    // transaction.
    void writeEnergyRows(const QDateTime& time, const QTimeZone& zone, const QList<ApplicationItem>& items) {
        m_energy.writeEnergyRows(time, zone, items);
    }

    // MARK: Stored lists and maintenance (all on the database queue; see StoredAppLists and
    // HistoryMaintenance)

    bool saveQuitApps(const QList<QuitAppRecord>& apps) { return m_lists.saveQuitApps(apps); }
    bool saveExcludedApps(const QList<ExcludedAppRecord>& apps) { return m_lists.saveExcludedApps(apps); }
    bool deleteAllQuitApps() { return m_lists.deleteAllQuitApps(); }
    bool deleteAllExcludedApps() { return m_lists.deleteAllExcludedApps(); }
    std::optional<QList<QuitAppRecord>> fetchQuitApps() { return m_lists.fetchQuitApps(); }
    std::optional<QList<ExcludedAppRecord>> fetchExcludedApps() { return m_lists.fetchExcludedApps(); }
    std::optional<QString> averageTimePerChargeText() { return m_maintenance.averageTimePerChargeText(); }
    BatteryService::AverageTimeReply averageTimePerChargeReply() {
        return m_maintenance.averageTimePerChargeReply();
    }
    void clearHistory() { m_maintenance.clearHistory(); }
    void clearBatteryUsage() { m_maintenance.clearBatteryUsage(); }

    // Year to minute of `moment` in `zone`; nothing when the zone cannot place it.
    static std::optional<CalendarComponents> calendarComponents(const QDateTime& moment,
                                                                const QTimeZone& zone) {
        return HistoryRowWriter::calendarComponents(moment, zone);
    }
    // The rows of an interval cut at the clock hours of `zone` (see PowerLogger).
    static std::vector<PowerHistory> powerHistoryRows(const PowerStopwatchValue& value, const QDateTime& end,
                                                      const QTimeZone& zone) {
        return PowerLogger::powerHistoryRows(value, end, zone);
    }

private:
    // A change of either logging setting applies both.
    void applyLoggingSettings();

    QueueManager& m_queues;
    PreferencesManager& m_preferences;
    QString m_dataLocation;
    bool m_started = false;

    HistoryStore m_store;
    HistoryLoggingContext m_logging;
    PowerLogger m_power;
    EnergyLogger m_energy;
    StoredAppLists m_lists;
    HistoryMaintenance m_maintenance;
};
