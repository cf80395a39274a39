#pragma once
// Battery notifications: the charge falling to a level, rising to a level while charging, each
// further drop of a step, fully charged, the time left once per charging or discharging period,
// and the temperature crossing two values. Each alert shows once until its condition is left.
// Main thread only.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class BatteryService;
class NotificationCenter;
class PreferencesManager;
class UserNotificationService;

class NotificationsManager {
public:
    static constexpr const char* title = "Korvalen";
    // Steps below this count as this, so the reminder list stays bounded.
    static constexpr double smallestDropStep = 0.1;

    // The instance that the composition root installed (null: none again).
    static NotificationsManager& shared();
    static void setShared(NotificationsManager* instance);

    // The battery reader is looked up at each use and may be absent.
    NotificationsManager(PreferencesManager& pref, std::function<BatteryService*()> battery,
                         UserNotificationService& notifications, NotificationCenter& center);
    ~NotificationsManager();
    NotificationsManager(const NotificationsManager&) = delete;
    NotificationsManager& operator=(const NotificationsManager&) = delete;

    // Takes the settings over; also the handler of "notificationsPrefDidUpdateNotification".
    void startObserving();
    void preferencesDidChange() { startObserving(); }
    // "BatteryServiceDidUpdate".
    void batteryDidUpdate();

    bool isObserving() const { return m_isObserving; }
    const QList<double>& remindForEachDropList() const { return m_remindForEachDropList; }

    // The thresholds still to announce, highest first, for a step and the current charge.
    static QList<double> buildRemindList(double step, std::optional<double> percent, bool externalPower);

private:
    void resetLevelFlags(std::optional<double> percent);
    void rebuildRemindList(std::optional<double> percent);
    void post(const QString& text);
    // Posts the temperature alert of `key` when `reached` and not yet shown since it was last
    // left; leaving the range arms it again.
    void postTemperatureOnce(bool reached, bool& didShow, const char* key, qint64 threshold);
    QString timeSuffix(const QString& key, const QString& time, bool usable) const;

    PreferencesManager& m_pref;
    std::function<BatteryService*()> m_battery;
    UserNotificationService& m_notifications;
    NotificationCenter& m_center;

    bool m_isFirstBatteryUpdate = true;
    bool m_isObserving = false;
    bool m_isShowBatteryCapacityLessThan = false;
    bool m_isRemindMeForEachDrop = false;
    bool m_isShowChangeLevelReach = false;
    bool m_isShowBatteryFullyCharged = false;
    bool m_isGetTimeRemainingUntilFull = false;
    bool m_isGetTimeRemainingUntilEmpty = false;
    double m_batteryLessThanPercent = 0;
    double m_remindForEachDrop = 0;
    double m_chargeLevelReach = 0;
    QList<double> m_remindForEachDropList;
    bool m_isFullyCharged = false;
    bool m_isBatteryCapacityLessThanDidShow = false;
    bool m_isChargeLevelReachDidShow = false;
    bool m_isGetTimeRemainingUntilFullDidShow = false;
    bool m_isGetTimeRemainingUntilEmptyDidShow = false;
    bool m_isBatteryTemperatureMoreThanDidShow = false;
    bool m_isBatteryTemperatureLessThanDidShow = false;
    double m_currentPercent = 0;
    bool m_isExternalChargeCapable = false;
    // The list waits for the first known charge when it was built without one.
    bool m_remindListWaitsForPercent = false;
};
