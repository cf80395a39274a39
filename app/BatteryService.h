#pragma once
// The one source of battery and power-source readings: reads the power-source service on
// start, on every change it reports, every 180 s on external power and on request, keeps the
// derived values behind a reader-writer queue and posts "BatteryServiceDidUpdate" after each read.

#include "app/BatteryReading.h"
#include "app/BatteryValues.h"
#include "foundation/ConcurrentQueue.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class Clock;
class NotificationCenter;
class PowerSourceService;
class PreferencesManager;
class QObject;
class QueueManager;
class Timer;

class BatteryService {
public:
    using TemperatureStatus = BatteryTemperatureStatus;

    // What the history store says when asked for the average time per charge. `answered` is false
    // when it could not be asked (no connection yet, or the query failed); `text` may be absent
    // even when it answered (no rows in the window).
    struct AverageTimeReply {
        bool answered = false;
        std::optional<QString> text;
    };
    // Called synchronously on the database queue.
    using AverageTimeSource = std::function<AverageTimeReply()>;

    static constexpr const char* didUpdateNotification = "BatteryServiceDidUpdate";
    static constexpr const char* queueLabel = "com.korvalen.batteryServiceQueue";
    static constexpr double updateInterval = 180.0;

    BatteryService(PowerSourceService& powerSources, PreferencesManager& preferences,
                   NotificationCenter& notifications, Clock& clock, QueueManager& queues);
    ~BatteryService();
    BatteryService(const BatteryService&) = delete;
    BatteryService& operator=(const BatteryService&) = delete;

    // A reader, or null when the power-source service has no battery.
    static std::unique_ptr<BatteryService> create(PowerSourceService& powerSources,
                                                  PreferencesManager& preferences,
                                                  NotificationCenter& notifications, Clock& clock,
                                                  QueueManager& queues);
    // The reader that the composition root installed; null installs "none", for a machine without
    // a battery. Tests install their own.
    static BatteryService* shared();
    static void setShared(BatteryService* service);

    // Main thread. Reads once and follows the power-source service's changes; runs only once.
    void startMonitoring();
    // Schedules one read on the background queue and returns at once.
    void update();
    // One read on the calling thread (the background queue, or a test).
    void readPowerSources();

    void setAverageTimeSource(AverageTimeSource source);

    // Getters: safe from any thread; absent before the first read, after a failed read and
    // whenever the latest read lacked their inputs.
    std::optional<QVariantMap> batteryDebugInfo() const;
    std::optional<QVariantMap> batteryDebugRawDict() const;
    // Both dictionaries of one read, taken together.
    struct DebugSnapshot {
        std::optional<QVariantMap> info;
        std::optional<QVariantMap> raw;
    };
    DebugSnapshot debugSnapshot() const;
    // °C.
    std::optional<double> temperature() const;
    TemperatureStatus temperatureStatus() const;
    // mAh.
    std::optional<qint64> maxCapacity() const;
    std::optional<qint64> designCapacity() const;
    std::optional<qint64> currentCapacity() const;
    std::optional<qint64> cycleCount() const;
    std::optional<qint64> designedCycleCount() const;
    // Whole percent of the design capacity.
    std::optional<qint64> capacityHealthPercent() const;
    std::optional<QString> serialNumber() const;
    std::optional<QString> deviceName() const;
    std::optional<QString> manufacturer() const;
    std::optional<QDate> manufactureDate() const;
    // Years since manufacture; 0 when the date is unknown.
    std::optional<double> age() const;
    // mA, negative while discharging.
    std::optional<qint64> amperage() const;
    // mV.
    std::optional<qint64> voltage() const;
    // W, negative while discharging.
    std::optional<double> power() const;
    // "Good", "Check Battery" or "Fair".
    std::optional<QString> health() const;
    std::optional<QString> localizedHealth() const;
    // Years left until the designed cycle count at the present rate; negative once passed.
    std::optional<double> reachedInYears() const;
    // These four follow isReadOutRawBatteryData: registry form when on, description form when off.
    std::optional<double> batteryLevelPercent() const;
    std::optional<bool> isCharging() const;
    std::optional<bool> isFullyCharged() const;
    // "h:mm", or "--:--" when no time is known.
    QString timeRemaining() const;
    std::optional<QDateTime> lastChargeDate() const;
    std::optional<bool> isExternalChargeCapable() const;
    // "h:mm" from the history store, or "--:--".
    QString averageTimePerCharge() const;
    // The values above that the status-bar title shows, all from the same read.
    BatteryReading reading() const;

    static std::optional<QString> healthText(const std::optional<QString>& code);
    static QString timeRemainingText(std::optional<qint64> minutes);

    const QString timeRemainingStringUndefined = QStringLiteral("--:--");
    const QString korvalenErrorDomain = QStringLiteral("KorvalenErrorDomain");

private:
    void parseBatteryProperties(const QVariantMap& registry, const QVariantMap& description,
                                quint64 sequence);
    // `today` is the reading's local date.
    void refreshAverageTimePerCharge(BatteryValues& values, const QDate& today);
    bool isAverageTimeTakenOn(const QDate& day) const;
    void storeValues(const BatteryValues& values, quint64 sequence);
    void clearValues(quint64 sequence);
    void startUpdateTimer(std::optional<bool> externalPower);
    void postDidUpdate();
    bool readOutRaw() const;
    // The derived values, from one read's stores.
    static std::optional<double> powerOf(const BatteryValues& values);
    QString timeRemainingOf(const BatteryValues& values, bool raw) const;
    template <typename T>
    T read(T BatteryValues::*member) const;
    void beginWork();
    void endWork();

    PowerSourceService& m_powerSources;
    PreferencesManager& m_preferences;
    NotificationCenter& m_notifications;
    Clock& m_clock;
    QueueManager& m_queues;

    mutable ConcurrentQueue m_batteryServiceQueue;
    BatteryValues m_stores;
    quint64 m_committedSequence = 0;
    std::atomic<quint64> m_readSequence{0};

    // Set only on the database queue; read by every read to skip the queue.
    mutable std::mutex m_averageTimeMutex;
    std::optional<QDateTime> m_dateOfAverageTimeUpdated;
    std::mutex m_sourceMutex;
    AverageTimeSource m_averageTimeSource;

    // Main thread only.
    bool m_isBatteryServiceDidStart = false;
    std::shared_ptr<Timer> m_batteryDataUpdateTimer;
    std::unique_ptr<QObject> m_loopSource;
    // Lets main-queue jobs notice that the reader is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    std::mutex m_workMutex;
    std::condition_variable m_workDone;
    int m_pendingWork = 0;
};
