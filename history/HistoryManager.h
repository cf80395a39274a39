#pragma once
// The history store: owns the SQLite history database (file, version, schema) and logs the
// battery status with every reading and the power intervals, split at clock hours. The one
// connection is used only on the database queue.

#include "app/ApplicationItem.h"
#include "app/BatteryService.h"
#include "history/BatteryStatus.h"
#include "history/EnergyHistory.h"
#include "history/ExcludedAppRecord.h"
#include "history/PowerHistory.h"
#include "history/PowerStopwatch.h"
#include "history/PowerStopwatchValue.h"
#include "history/QuitAppRecord.h"
#include "history/StateOptions.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <memory>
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

    // The store's folder under the user's data folder, and its files.
    static constexpr const char* folderName = "com.korvalen.Korvalen";
    static constexpr const char* databaseFileName = "db";
    static constexpr const char* versionFileName = "version";
    static constexpr const char* currentVersion = "3";
    // User-defaults key: seconds since 1970 from which history exists.
    static constexpr const char* startHistoryDate = "startHistoryDate";

    // The calendar fields stored with every row.
    struct CalendarComponents {
        qint64 year = 0;
        qint64 month = 0;
        qint64 day = 0;
        qint64 hour = 0;
        qint64 minute = 0;
    };

    // The installed store; without one, a store over the shared collaborators and the XDG data
    // folder is made on first use.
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
    void openDatabase(const QString& dataLocation);
    // Database queue, with a connection. Each creates what is missing in one transaction and
    // throws the first failure.
    void createTables();
    void createSettingsTables();
    // Database queue.
    bool hasConnection() const { return m_db != nullptr; }
    SQLite::Database* connection() const { return m_db.get(); }
    // Database queue: the last figure stored in AverageTimePerCharge by this process.
    qint64 averageSecPercentLastUpdate() const { return m_averageSecPercentLastUpdate; }

    // Main thread: applies the current value of the history-logging setting.
    void applyHistoryLoggingSetting();
    bool isEnableHistoryLogging() const { return m_isEnableHistoryLogging; }

    // Main thread.
    void powerSourceDidChange();
    void updatePowerState();
    void flushStopwatch();
    void flushStopwatchSync();
    void logBatteryStatus(const QDateTime& time, StateOptions state);
    // Database queue: writes one interval ending at `end`.
    void writePowerInterval(const PowerStopwatchValue& value, const QDateTime& end);

    PowerStopwatch& powerStopwatch() { return m_powerStopwatch; }
    bool isCurrentCharging() const { return m_isCurrentCharging; }
    bool isCurrentFully() const { return m_isCurrentFully; }
    bool isCurrentExternalChargeCapable() const { return m_isCurrentExternalChargeCapable; }

    // MARK: Energy logging

    // The sampler that battery-usage logging drives; none means that logging writes nothing.
    void setEnergyService(EnergyService* sampler);
    // Main thread: applies the current value of the battery-usage-logging setting.
    void applyBatteryUsageLoggingSetting();
    bool isEnableBatteryUsageLogging() const { return m_isEnableBatteryUsageLogging; }
    // Main thread, on "statisticsDataDidUpdate": queues the sampler's current list, but only when
    // the battery reader says that the machine runs on battery right now.
    void updateEnergyData();
    void logEnergyUsage();
    // Database queue: one EnergyHistory row per item that used power or processor time, in one
    // transaction.
    void writeEnergyRows(const QDateTime& time, const QTimeZone& zone, const QList<ApplicationItem>& items);

    // MARK: Stored lists and maintenance (all on the database queue)

    // Saving replaces the whole table in one transaction, so a failure keeps the stored list; it
    // is refused (false) until a load of that list has succeeded in this run, so a list that could
    // not be read is never written over.
    bool saveQuitApps(const QList<QuitAppRecord>& apps);
    bool saveExcludedApps(const QList<ExcludedAppRecord>& apps);
    // Delete every row, under the same guard as saving.
    bool deleteAllQuitApps();
    bool deleteAllExcludedApps();
    // nullopt when there is no connection or the statement fails ("6", "7"). Rows whose URL text
    // is not a URL are skipped ("5", "8"), quit rules with an action or power state outside 0 to 2
    // silently; rows with a URL already read collapse into the first.
    std::optional<QList<QuitAppRecord>> fetchQuitApps();
    std::optional<QList<ExcludedAppRecord>> fetchExcludedApps();
    // Hours, ":", two-digit minutes of the average seconds per percent of the last 7 days, times
    // 100; nothing without rows, without a connection or when the query fails ("3").
    std::optional<QString> averageTimePerChargeText();
    // The same for the battery reader, which also needs to know whether the store could answer.
    BatteryService::AverageTimeReply averageTimePerChargeReply();
    // Deletes the battery status and power history, restarts "startHistoryDate" and posts
    // "historyLoggingDataDidUpdate"; the energy history and the lists are kept.
    void clearHistory();
    // Deletes the energy history and posts "batteryUsageLoggingDataDidUpdate".
    void clearBatteryUsage();

    // Year to minute of `moment` in `zone`; nothing when the zone cannot place it.
    static std::optional<CalendarComponents> calendarComponents(const QDateTime& moment,
                                                                const QTimeZone& zone);
    // The rows of an interval cut at the clock hours of `zone`. Boundaries come from the instant
    // and its offset, so a daylight-saving change never gives a negative or overlapping piece,
    // and the pieces add up to the whole seconds from the start to `end`.
    static std::vector<PowerHistory> powerHistoryRows(const PowerStopwatchValue& value, const QDateTime& end,
                                                      const QTimeZone& zone);

private:
    struct PowerState {
        bool isCharging = false;
        bool isFullyCharged = false;
        bool isExternalChargeCapable = false;
        StateOptions options() const {
            return StateOptions::fromBattery(isCharging, isFullyCharged, isExternalChargeCapable);
        }
    };

    std::optional<PowerState> currentPowerState() const;
    std::optional<double> currentPercent() const;
    void restartStopwatch(const PowerState& state);
    void queuePowerInterval(bool wait);
    void updateHistoryData();
    void applyLoggingSettings();

    void openStore(const QString& databasePath, const QString& versionPath);
    void createTablesInTransaction(bool settingsOnly);
    bool moveAside(const QString& databasePath);
    void reportOpenFailure(const QString& description);

    QueueManager& m_queues;
    Clock& m_clock;
    UserDefaults& m_defaults;
    NotificationCenter& m_center;
    UsageReporter& m_usage;
    PreferencesManager& m_preferences;
    BatteryService* m_battery;
    QString m_dataLocation;

    // Database queue only.
    std::unique_ptr<SQLite::Database> m_db;
    qint64 m_averageSecPercentLastUpdate = 0;

    // Main thread only.
    PowerStopwatch m_powerStopwatch;
    bool m_isCurrentCharging = true;
    bool m_isCurrentFully = true;
    bool m_isCurrentExternalChargeCapable = false;
    bool m_isEnableHistoryLogging = false;
    bool m_started = false;

    // Energy logging, main thread only.
    EnergyService* m_sampler = nullptr;
    bool m_isEnableBatteryUsageLogging = false;
    // Database queue only: whether each list has been read successfully in this run.
    bool m_quitAppsLoaded = false;
    bool m_excludedAppsLoaded = false;
    // Lets notifications queued for the main thread know that the store still exists.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
