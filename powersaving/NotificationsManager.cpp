/*
 * Turns battery updates into user notifications, each held back by a flag or list so that it does
 * not repeat on every update. startObserving() copies most preferences and prepares the flags and
 * the list of drop levels, then adds or removes the battery observer. Each update compares the new
 * readings with the stored ones, posts what has become due and stores the new state. Plugging in
 * or unplugging re-arms the level and time alerts, and the stored charger state must be set before
 * the drop list is rebuilt, since the rebuild reads it.
 */
#include "powersaving/NotificationsManager.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/Localization.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "platform/UserNotificationService.h"

#include <cmath>
#include <limits>

namespace {

// Truncation toward zero to whole degrees; nullopt when the value has no such integer.
std::optional<qint64> wholeDegrees(double value) {
    // NaN and infinities must go first: converting a double that does not fit the integer type is
    // undefined behaviour.
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    // 2^63 is exact in a double; anything from it on does not fit.
    if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(truncated);
}

// Whole percent for the texts; values that have none are shown as they are.
QString wholePercent(double value) {
    if (const auto whole = wholeDegrees(value))
        return QString::number(*whole);
    return QString::number(value);
}

// Differs from plain truncation: 79.6 gives "80" here, but "79" from wholePercent().
QString roundedPercent(double value) {
    return wholePercent(std::round(value)); // std::round rounds halves away from zero
}

} // namespace

namespace {
// constinit demands constant initialization, so the holder is ready before any dynamic initializer
// runs.
constinit SharedInstance<NotificationsManager> installedNotificationsManager("NotificationsManager");
}

NotificationsManager& NotificationsManager::shared() {
    return installedNotificationsManager.required();
}

void NotificationsManager::setShared(NotificationsManager* instance) {
    installedNotificationsManager.installOrReset(instance);
}

NotificationsManager::NotificationsManager(PreferencesManager& pref, std::function<BatteryService*()> battery,
                                           UserNotificationService& notifications, NotificationCenter& center)
    : m_pref(pref)
    , m_battery(std::move(battery))
    , m_notifications(notifications)
    , m_center(center) {}

NotificationsManager::~NotificationsManager() {
    // The observer's lambda captures this manager, so it must not outlive it.
    m_center.removeObserver(this);
}

// Lists the levels, highest first, at which a drop reminder is due. Step 10 at 85 percent: n is
// 10, the candidates are 90 down to 10, and 90 is left out as already passed, so the list starts
// at 80. External power or an unknown percent gives an empty list.
QList<double> NotificationsManager::buildRemindList(double step, std::optional<double> percent,
                                                    bool externalPower) {
    if (externalPower || !percent)
        return {};
    // Written as a negation so that NaN is refused together with zero and negative steps.
    if (!(step > 0)) {
        qCWarning(lcPowerSaving, "error!!!");
        return {};
    }
    // The lower bound keeps a tiny step from producing a huge loop count.
    const double bounded = std::max(step, smallestDropStep);
    const double n = std::round(100.0 / bounded);
    // Rounding decides how many levels fit: step 40 gives 2.5, rounded to 3, hence 60 and 20; step
    // 70 gives 1, hence no level.
    if (n < 2)
        return {};
    QList<double> list;
    for (int i = 1; i <= int(n) - 1; ++i) {
        const double candidate = 100.0 - bounded * i;
        if (candidate <= *percent)
            list << candidate;
    }
    return list;
}

// Re-arms the alerts, but marks a level that is already reached as shown, so only a later crossing
// is announced. With a low limit of 20, a reset at 15 percent stays silent, while a reset at 50
// announces the fall to 20. An unknown percent leaves the flags as they were.
void NotificationsManager::resetLevelFlags(std::optional<double> percent) {
    if (!percent)
        return;
    m_isGetTimeRemainingUntilFullDidShow = false;
    m_isGetTimeRemainingUntilEmptyDidShow = false;
    m_isBatteryCapacityLessThanDidShow = *percent <= m_batteryLessThanPercent;
    m_isChargeLevelReachDidShow = m_chargeLevelReach <= *percent;
}

void NotificationsManager::rebuildRemindList(std::optional<double> percent) {
    m_remindForEachDropList = buildRemindList(m_remindForEachDrop, percent, m_isExternalChargeCapable);
    // On battery with no known percent the list comes out empty; this flag makes a later update
    // rebuild it from the first percent that is known.
    m_remindListWaitsForPercent = !percent && !m_isExternalChargeCapable;
}

// Safe to call again after a preference change: the copied settings are refreshed and the observer
// is not added twice.
void NotificationsManager::startObserving() {
    m_isShowBatteryCapacityLessThan = m_pref.isShowBatteryCapacityLessThan();
    m_isRemindMeForEachDrop = m_pref.isRemindMeForEachDrop();
    m_isShowChangeLevelReach = m_pref.isShowChangeLevelReach();
    m_isShowBatteryFullyCharged = m_pref.isShowBatteryFullyCharged();
    m_isGetTimeRemainingUntilFull = m_pref.isGetTimeRemainingUntilFull();
    m_isGetTimeRemainingUntilEmpty = m_pref.isGetTimeRemainingUntilEmpty();
    m_batteryLessThanPercent = m_pref.batteryLessThanPercent();
    m_chargeLevelReach = m_pref.chargeLevelReach();

    BatteryService* reader = m_battery ? m_battery() : nullptr;
    const std::optional<double> percent = reader ? reader->batteryLevelPercent() : std::nullopt;
    const double step = m_pref.remindForEachDrop();
    // An unchanged step keeps the current list, so levels already announced do not come back when
    // another preference changes.
    if (step != m_remindForEachDrop || std::isnan(step) || std::isnan(m_remindForEachDrop)) {
        m_remindForEachDrop = step;
        rebuildRemindList(percent);
    }
    resetLevelFlags(percent);

    const QString didUpdate = QString::fromLatin1(BatteryService::didUpdateNotification);
    if (m_isShowBatteryCapacityLessThan || m_isRemindMeForEachDrop || m_isShowChangeLevelReach ||
        m_isShowBatteryFullyCharged) {
        if (!m_isObserving)
            m_center.addObserver(this, didUpdate, [this](const Notification&) { batteryDidUpdate(); });
        m_isObserving = true;
    } else {
        m_center.removeObserver(this, didUpdate);
        m_isObserving = false;
    }
}

void NotificationsManager::post(const QString& text) {
    // At most one of our notifications is on screen.
    m_notifications.removeAllDelivered();
    m_notifications.deliver(QString::fromLatin1(title), text);
}

// Posts once per crossing and re-arms when the value moves back. With an upper threshold of 40,
// 39.9 counts as 39 and stays silent, 40.2 posts, 41 is silent, and a return to 39 re-arms it.
void NotificationsManager::postTemperatureOnce(bool reached, bool& didShow, const char* key,
                                               qint64 threshold) {
    if (!reached) {
        didShow = false;
        return;
    }
    if (didShow)
        return;
    post(Localization::text(key) + " " + QString::number(threshold) + QStringLiteral(" ℃"));
    didShow = true;
}

QString NotificationsManager::timeSuffix(const QString& key, const QString& time, bool usable) const {
    if (!usable)
        return {};
    return QStringLiteral(" \n") + Localization::text(key) + QStringLiteral(": ") + time;
}

void NotificationsManager::batteryDidUpdate() {
    BatteryService* reader = m_battery ? m_battery() : nullptr;
    if (!reader)
        return;
    BatteryService& battery = *reader;

    // The first update with both states known sets the starting point, so a battery that is
    // already full at that moment is not announced as newly full.
    if (m_isFirstBatteryUpdate) {
        const std::optional<bool> fully = battery.isFullyCharged();
        const std::optional<bool> external = battery.isExternalChargeCapable();
        if (fully && external) {
            m_isFullyCharged = *fully;
            const bool previous = m_isExternalChargeCapable;
            m_isExternalChargeCapable = *external;
            if (*external != previous) {
                const std::optional<double> percent = battery.batteryLevelPercent();
                resetLevelFlags(percent);
                rebuildRemindList(percent);
            }
            m_isFirstBatteryUpdate = false;
        }
    }

    const std::optional<double> p = battery.batteryLevelPercent();
    const std::optional<bool> fully = battery.isFullyCharged();
    const QString t = battery.timeRemaining();
    const std::optional<bool> e = battery.isExternalChargeCapable();
    // Many batteries report no temperature: only the temperature alerts need it.
    const std::optional<double> temperature = battery.temperature();
    if (!p || !fully || !e)
        return;
    // An undefined time only removes the time text; the percent alerts still go out.
    const bool timeUsable = t != battery.timeRemainingStringUndefined;

    if (m_remindListWaitsForPercent)
        rebuildRemindList(p);

    // Handled before the early return below, because the temperature can change while percent and
    // charger state stay the same.
    if (const std::optional<qint64> degrees = temperature ? wholeDegrees(*temperature) : std::nullopt) {
        if (m_pref.isShowBatteryTemperatureMoreThan()) {
            const qint64 threshold = m_pref.batteryTemperatureMoreThanValue();
            postTemperatureOnce(*degrees >= threshold, m_isBatteryTemperatureMoreThanDidShow,
                                "Notification.BatteryTemperatureMoreThan", threshold);
        }
        if (m_pref.isShowBatteryTemperatureLessThan()) {
            const qint64 threshold = m_pref.batteryTemperatureLessThanValue();
            postTemperatureOnce(*degrees <= threshold, m_isBatteryTemperatureLessThanDidShow,
                                "Notification.BatteryTemperatureLessThan", threshold);
        }
    }

    // Compares with the state stored by the previous update, so it must run before the stored
    // values are replaced. The charger state tested here is the stored one too.
    if (*fully != m_isFullyCharged && *fully && m_isShowBatteryFullyCharged && m_isExternalChargeCapable)
        post(Localization::text("Notification.TheBatteryIsFullyCharged"));
    if (*fully == m_isFullyCharged && *e == m_isExternalChargeCapable && *p == m_currentPercent)
        return;

    // A new power source starts a new cycle, with flags and drop list set from the current
    // percent. The assignment comes first because rebuildRemindList() reads the member.
    if (*e != m_isExternalChargeCapable) {
        m_isExternalChargeCapable = *e;
        resetLevelFlags(p);
        rebuildRemindList(p);
    }
    m_currentPercent = *p;
    m_isFullyCharged = *fully;

    // "0:00" is no useful estimate to announce, so the flag stays clear and a later update can
    // still post a real time.
    const bool timeAnnounceable = timeUsable && t != QLatin1String("0:00");
    if (*e && m_isGetTimeRemainingUntilFull && !m_isGetTimeRemainingUntilFullDidShow && timeAnnounceable) {
        post(Localization::text("Notification.TimeLeftUntil") + QStringLiteral(" 100%: ") + t);
        m_isGetTimeRemainingUntilFullDidShow = true;
    }
    if (!*e && m_isGetTimeRemainingUntilEmpty && !m_isGetTimeRemainingUntilEmptyDidShow && timeAnnounceable) {
        post(Localization::text("Notification.TimeLeftUntil") + QStringLiteral(" 0%: ") + t);
        m_isGetTimeRemainingUntilEmptyDidShow = true;
    }
    if (m_isShowBatteryCapacityLessThan && !*e && !m_isBatteryCapacityLessThanDidShow &&
        *p <= m_batteryLessThanPercent) {
        post(Localization::text("Notification.BatteryCapacityLessThan") + " " +
             wholePercent(m_batteryLessThanPercent) + "%" +
             timeSuffix("Notification.TimeLeftUntilEmpty", t, timeUsable));
        m_isBatteryCapacityLessThanDidShow = true;
    }
    if (m_isShowChangeLevelReach && *e && !m_isChargeLevelReachDidShow && *p >= m_chargeLevelReach) {
        post(Localization::text("Notification.ChargeLevelReach") + " " + wholePercent(m_chargeLevelReach) +
             "%" + timeSuffix("Notification.TimeLeftUntilFull", t, timeUsable));
        m_isChargeLevelReachDidShow = true;
    }
    // The list runs downward, so its first entry is the next level due. At most one entry is used
    // per update, and the text shows the actual percent, not the level: with 80 due, a reading of
    // 79 posts "79%".
    if (m_isRemindMeForEachDrop && !*e && !m_remindForEachDropList.isEmpty() &&
        m_remindForEachDropList.first() >= *p) {
        post(roundedPercent(*p) + "%" + timeSuffix("Notification.TimeLeftUntilEmpty", t, timeUsable));
        m_remindForEachDropList.removeFirst();
    }
}
