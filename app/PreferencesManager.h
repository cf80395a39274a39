#pragma once
// The shared settings object: one typed value per settings key, mirrored from UserDefaults.
// Changes reported on any thread are applied on the main queue, then key-path observers
// ("pref.<setting>") are called, then "PreferencesManagerDidUpdate" and the group notification
// are posted. Reads are safe from any thread.

#include "app/PreferencesSettings.h"

#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class DispatchQueue;
class NotificationCenter;
class UserDefaults;

class PreferencesManager {
public:
    enum class SettingType { Bool, Integer, Double, Float, Text };

    static constexpr const char* didUpdateNotification = "PreferencesManagerDidUpdate";
    static constexpr const char* menuBarPrefDidUpdateNotification = "menuBarPrefDidUpdate";
    static constexpr const char* notificationsPrefDidUpdateNotification =
        "notificationsPrefDidUpdateNotification";
    static constexpr int settingCount = 81;

    // The key path of each setting ("pref.<setting>"), for addKeyPathObserver.
    struct KeyPath {
#define KORVALEN_KEY_PATH(cpp, kind, name) static constexpr const char* name = "pref." #name;
        KORVALEN_SETTINGS(KORVALEN_KEY_PATH)
#undef KORVALEN_KEY_PATH
    };

    // The instance that the composition root installed; readable from any thread.
    static PreferencesManager& shared();
    static void setShared(PreferencesManager* instance);

    // `mainQueue` null means MainQueue::shared(). Creation reads every setting.
    PreferencesManager(UserDefaults& defaults, NotificationCenter& center,
                       DispatchQueue* mainQueue = nullptr);
    ~PreferencesManager();
    PreferencesManager(const PreferencesManager&) = delete;
    PreferencesManager& operator=(const PreferencesManager&) = delete;

    // Registers for changes of every settings key and refreshes every value; run once at start-up.
    void startObservingDefaults();
    // Applies one reported change on the main thread. An invalid value means the key was removed.
    void applyDefaultsChange(const QString& keyPath, const QVariant& newValue);

    // Key-path observation: `keyPath` is "pref.<setting>". Called on the main thread whenever the
    // value is set, before the notifications of that change are posted.
    void addKeyPathObserver(const void* owner, const QString& keyPath, std::function<void()> handler);
    void removeObservers(const void* owner);
    void removeObserver(const void* owner, const QString& keyPath);

    // Plain access by setting name. Writing changes only this object, never UserDefaults; a value
    // that does not convert to the setting's type leaves it unchanged and answers false.
    QVariant value(const QString& key) const;
    bool setValue(const QString& key, const QVariant& value);

    // Settings and key lists, in the order of declaration.
    static const QStringList& allKeys();
    static std::optional<SettingType> typeOf(const QString& key);
    static const QStringList& generalList();
    static const QStringList& notificationsList();
    static const QStringList& menuBarOnBatteryList();
    static const QStringList& menuBarChargingList();
    static const QStringList& menuBarChargedList();
    static const QStringList& savePowerList();
    static const QStringList& quitAppsList();
    static const QStringList& updatesList();
    // The eight lists joined in the order above: the 81 keys observed at start-up.
    static const QStringList& observedKeys();

    // General
    bool isLaunchOnStartup() const;
    bool isReadOutRawBatteryData() const;
    bool isNotQuitApplication() const;
    bool isShowDockIcon() const;
    bool isEnableHistoryLogging() const;
    bool is24HourTime() const;
    qint64 firstDayOfWeekIndex() const;
    bool isEnableBatteryUsageLogging() const;
    bool isShowAssistant() const;
    bool isAlwaysShowAssistant() const;
    bool isShowWidget() const;

    // Power-saving switches
    bool isTurnBluetoothOff() const;
    bool isAskTurnOffBluetooth() const;
    bool isTurnWiFiOff() const;
    bool isAskTurnOffWiFi() const;
    bool isReduceTransparency() const;

    // Notifications
    bool isShowBatteryTemperatureMoreThan() const;
    bool isShowBatteryTemperatureLessThan() const;
    qint64 batteryTemperatureMoreThanValue() const;
    qint64 batteryTemperatureLessThanValue() const;
    bool isShowBatteryCapacityLessThan() const;
    double batteryLessThanPercent() const;
    bool isRemindMeForEachDrop() const;
    double remindForEachDrop() const;
    bool isShowChangeLevelReach() const;
    double chargeLevelReach() const;
    bool isShowBatteryFullyCharged() const;
    bool isGetTimeRemainingUntilFull() const;
    bool isGetTimeRemainingUntilEmpty() const;

    // Menu bar on battery (the font applies in every state)
    std::optional<QString> menuBarFontName() const;
    float menuBarFontSize() const;
    bool isShowBatteryStatusOnBattery() const;
    bool isShowPercentageOnBattery() const;
    bool isMoreAccuratelyOnBattery() const;
    bool isShowPercentageWhenLessOnBattery() const;
    double whenPercentLessThanOnBattery() const;
    bool isShowDischargeRateOnBattery() const;
    bool isShowAmperageOnBattery() const;
    bool isShowVoltageOnBattery() const;
    bool isShowWattageOnBattery() const;
    bool isShowTemperatureOnBattery() const;
    bool isCelsiusOnBattery() const;
    bool isShowTimeRemainingOnBattery() const;
    bool isShowIconOnBattery() const;
    bool isVerticallyIconOnBattery() const;
    bool isIconWarnOnBattery() const;
    double iconWarnsChargeBelowOnBattery() const;

    // Menu bar while charging
    bool isShowBatteryStatusCharging() const;
    bool isShowPercentageCharging() const;
    bool isMoreAccuratelyCharging() const;
    bool isShowPercentageWhenLessCharging() const;
    double whenPercentLessThanCharging() const;
    bool isShowChargeRateCharging() const;
    bool isShowAmperageCharging() const;
    bool isShowVoltageCharging() const;
    bool isShowWattageCharging() const;
    bool isShowTemperatureCharging() const;
    bool isCelsiusCharging() const;
    bool isShowTimeRemainingCharging() const;
    bool isShowIconCharging() const;
    bool isVerticallyIconCharging() const;
    bool isDisableAnimationsCharging() const;
    bool isIconColoredCharging() const;

    // Menu bar when charged
    bool isShowBatteryStatusCharged() const;
    bool isShowPercentageCharged() const;
    bool isMoreAccuratelyCharged() const;
    bool isShowAmperageCharged() const;
    bool isShowVoltageCharged() const;
    bool isShowWattageCharged() const;
    bool isShowTemperatureCharged() const;
    bool isCelsiusCharged() const;
    bool isShowTimeRemainingCharged() const;
    bool isShowIconCharged() const;
    bool isVerticallyIconCharged() const;
    bool isIconColoredCharged() const;
    bool isShowWordCharged() const;

    // Quit apps
    bool isQuitAllOpenApps() const;
    bool isQuitAllOpenAppsWhenOnBattery() const;
    qint64 quitAfterMinutes() const;
    bool isQuitAllOpenAppsWhenAirplaneMode() const;

    // Updates and usage data
    bool isShareAnonymousUsageData() const;

private:
    struct KeyPathObserver {
        const void* owner;
        QString keyPath;
        std::function<void()> handler;
        bool removed = false;
    };

    QVariant at(int index) const;
    // Converts to the setting's type; falls back to the registered default, then the empty value.
    QVariant coerce(int index, const QVariant& raw) const;
    void store(int index, const QVariant& typedValue);
    void readAll();
    void notifyKeyPath(const QString& key);

    UserDefaults& m_defaults;
    NotificationCenter& m_center;
    DispatchQueue& m_main;

    mutable QReadWriteLock m_lock;
    std::vector<QVariant> m_values;

    std::mutex m_observerMutex;
    std::vector<std::shared_ptr<KeyPathObserver>> m_keyPathObservers;

    std::vector<quint64> m_defaultsObservers;
    // Cleared at destruction so that changes still queued on the main queue are dropped.
    std::shared_ptr<bool> m_alive;
};
