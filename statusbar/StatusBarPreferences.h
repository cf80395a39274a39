#pragma once
// The latest battery readings the menu bar shows and the power state that decides which
// menu-bar settings apply; tells the status item when the state or a shown reading changed.

#include "app/BatteryReading.h"

#include <QString>
#include <functional>
#include <optional>

class BatteryService;
class NotificationCenter;
class PreferencesManager;

class StatusBarPreferences {
public:
    enum class BatteryState { fullyCharged, charging, onBattery };

    // One reading as the battery reader gives it; absent values are nullopt.
    using Reading = BatteryReading;
    // nullopt when there is no battery reader.
    using ReadingSource = std::function<std::optional<Reading>()>;

    // The instance that the composition root installed.
    static StatusBarPreferences& shared();
    static void setShared(StatusBarPreferences* preferences);
    // The present values of a battery reader.
    static Reading readingOf(const BatteryService& battery);

    StatusBarPreferences(PreferencesManager& pref, ReadingSource source, NotificationCenter& center);
    ~StatusBarPreferences();
    StatusBarPreferences(const StatusBarPreferences&) = delete;
    StatusBarPreferences& operator=(const StatusBarPreferences&) = delete;

    // `stateChanged` rebuilds the title pieces and icons; `readingsChanged` redraws the item.
    void setHandlers(std::function<void()> stateChanged, std::function<void()> readingsChanged);

    // Reads once, then follows "BatteryServiceDidUpdate" and "pref.isReadOutRawBatteryData".
    void startObserving();
    void stopObserving();

    void update() { formatReadings(); }
    void formatReadings();
    // The body of formatReadings for one reading; false when nothing shown changed.
    bool apply(const Reading& reading);
    // Clears every reading: no reader, a failed read, or no charge to show.
    bool applyNoBattery();

    // Without external power on battery; with it, charged or charging by the fully-charged flag.
    static BatteryState stateFor(bool isExternalChargeCapable, bool isFullyCharged);
    // Percent per hour from an "h:mm" text; nullopt for "--:--", an unreadable text or a
    // charge that is not a finite number.
    static std::optional<qint64> rateFor(const QString& timeRemaining, double percent, BatteryState state);

    PreferencesManager& pref() const { return m_pref; }
    bool isReadOutRawBatteryData() const { return m_isReadOutRawBatteryData; }
    // False while there is no battery reading to show (the percentage is then not a number).
    bool hasBattery() const { return m_hasBattery; }
    bool isCurrentCharging() const { return m_isCurrentCharging; }
    bool isCurrentExternalChargeCapable() const { return m_isCurrentExternalChargeCapable; }
    bool isCurrentFullyCharged() const { return m_isCurrentFullyCharged; }
    double currentPercent() const { return m_currentPercent; }
    std::optional<qint64> currentAmperage() const { return m_currentAmperage; }
    std::optional<double> currentVoltage() const { return m_currentVoltage; } // V
    std::optional<double> currentPower() const { return m_currentPower; }
    std::optional<double> currentTemperature() const { return m_currentTemperature; }
    QString currentTimeRemaining() const { return m_currentTimeRemaining; }
    std::optional<qint64> currentRate() const { return m_currentRate; }
    BatteryState currentState() const { return m_currentState; }

private:
    PreferencesManager& m_pref;
    ReadingSource m_source;
    NotificationCenter& m_center;
    std::function<void()> m_stateChanged;
    std::function<void()> m_readingsChanged;
    bool m_observing = false;

    bool m_isReadOutRawBatteryData;
    bool m_hasBattery = true;
    bool m_isCurrentCharging = true;
    bool m_isCurrentExternalChargeCapable = false;
    bool m_isCurrentFullyCharged = false;
    double m_currentPercent = 0;
    // Absent readings are kept absent: a shown one prints "---".
    std::optional<qint64> m_currentAmperage = 0;
    std::optional<double> m_currentVoltage = 0;
    std::optional<double> m_currentPower = 0;
    std::optional<double> m_currentTemperature = 0;
    QString m_currentTimeRemaining;
    std::optional<qint64> m_currentRate;
    BatteryState m_currentState = BatteryState::onBattery;
};
