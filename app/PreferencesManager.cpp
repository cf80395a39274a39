/*
 * Keeps a typed copy of each setting in m_values, one slot per entry of KORVALEN_SETTINGS, filled
 * from the user defaults at creation. Once startObservingDefaults has run, a change in the
 * defaults moves to the main queue, is coerced to the setting's type, stored, announced to the key
 * path observers and then posted as notifications. setValue changes this copy and calls the
 * observers but does not write to the defaults. A read-write lock guards the values and a mutex
 * the observers; handlers run with neither held.
 */
#include "app/PreferencesManager.h"

#include "foundation/Logging.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"

#include <QHash>
#include <cmath>

namespace {

// The setting list is expanded here for the indexes, then for the table and again for the getters.
// A new entry therefore gets the same position in each of them without further edits.
enum Index : int {
#define KORVALEN_INDEX(cpp, kind, name) i_##name,
    KORVALEN_SETTINGS(KORVALEN_INDEX)
#undef KORVALEN_INDEX
        indexCount
};
// Stops the build when settingCount and the list disagree.
static_assert(indexCount == PreferencesManager::settingCount);

struct SettingInfo {
    const char* key;
    PreferencesManager::SettingType type;
};

// Row i describes the setting with index i. The property's name, turned into a string, is also its
// key in the defaults.
constexpr SettingInfo settingInfo[] = {
#define KORVALEN_INFO(cpp, kind, name) {#name, PreferencesManager::SettingType::kind},
    KORVALEN_SETTINGS(KORVALEN_INFO)
#undef KORVALEN_INFO
};

const QHash<QString, int>& indexByKey() {
    // Built on first use, which C++ makes thread-safe, and not changed afterwards, so lookups need
    // no lock.
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (int i = 0; i < indexCount; ++i)
            t.insert(QString::fromLatin1(settingInfo[i].key), i);
        return t;
    }();
    return table;
}

int indexOf(const QString& key) {
    // An unknown key gives -1. Callers have to test for it before they index settingInfo or
    // m_values.
    return indexByKey().value(key, -1);
}

// Observers register the full path and setters use the bare key: a change of "isShowDockIcon"
// reaches those registered for "pref.isShowDockIcon".
const QString keyPathPrefix = QStringLiteral("pref.");

template <typename T>
T typedOr(const QVariant& v, T empty) {
    // An invalid variant stands for a setting without a value and yields the caller's empty value.
    return v.isValid() ? v.value<T>() : empty;
}

// The slot holds a plain QString, which value<std::optional<QString>>() would not convert, so set
// text would read as absent. This specialisation wraps it by hand.
template <>
std::optional<QString> typedOr(const QVariant& v, std::optional<QString> empty) {
    return v.isValid() ? std::optional<QString>(v.toString()) : empty;
}

} // namespace

namespace {
constinit SharedInstance<PreferencesManager> installedPreferencesManager("PreferencesManager");
}

PreferencesManager& PreferencesManager::shared() {
    return installedPreferencesManager.required();
}

void PreferencesManager::setShared(PreferencesManager* instance) {
    installedPreferencesManager.installOrReset(instance);
}

PreferencesManager::PreferencesManager(UserDefaults& defaults, NotificationCenter& center,
                                       DispatchQueue* mainQueue)
    : m_defaults(defaults)
    , m_center(center)
    , m_main(mainQueue ? *mainQueue : MainQueue::shared())
    , m_values(indexCount)
    , m_alive(std::make_shared<bool>(true)) {
    // No observer can be registered yet, so creation fills the slots without telling anyone.
    readAll();
}

PreferencesManager::~PreferencesManager() {
    *m_alive = false;
    // The alive flag is already false here. A change that still waits on the main queue finds it
    // so, or finds its weak pointer expired, and is dropped.
    for (auto id : m_defaultsObservers)
        m_defaults.removeObserver(id);
    m_center.removeObserver(this);
}

void PreferencesManager::readAll() {
    for (int i = 0; i < indexCount; ++i) {
        const QString key = QString::fromLatin1(settingInfo[i].key);
        // Only Text can stay unset: without a stored string v remains invalid, and that is how an
        // absent text is kept in its slot.
        QVariant v;
        switch (settingInfo[i].type) {
        case SettingType::Bool:
            v = m_defaults.boolForKey(key);
            break;
        case SettingType::Integer:
            v = m_defaults.integerForKey(key);
            break;
        case SettingType::Double:
            v = m_defaults.doubleForKey(key);
            break;
        case SettingType::Float:
            v = m_defaults.floatForKey(key);
            break;
        case SettingType::Text:
            if (auto text = m_defaults.stringForKey(key))
                v = *text;
            break;
        }
        store(i, v);
    }
}

QVariant PreferencesManager::coerce(int index, const QVariant& raw) const {
    // Used for the raw value first and for the registered default second. An Integer setting whose
    // raw value toInteger refuses takes a registered 20, or 0 when no usable default exists.
    auto convert = [&](const QVariant& v) -> QVariant {
        switch (settingInfo[index].type) {
        case SettingType::Bool:
            if (auto b = UserDefaults::toBool(v))
                return *b;
            break;
        case SettingType::Integer:
            if (auto n = UserDefaults::toInteger(v))
                return *n;
            break;
        case SettingType::Double:
            if (auto d = UserDefaults::toDouble(v))
                return *d;
            break;
        case SettingType::Float:
            // Narrowed to float so that the slot holds the type the setting declares and not a
            // double.
            if (auto d = UserDefaults::toDouble(v))
                return static_cast<float>(*d);
            break;
        case SettingType::Text:
            if (auto t = UserDefaults::toText(v))
                return *t;
            break;
        }
        return {};
    };
    QVariant typed = convert(raw);
    if (typed.isValid())
        return typed;
    // The settings file is outside input: a value of the wrong type falls back to the shipped
    // default, else the type's empty value.
    typed = convert(m_defaults.registeredDefaults().value(QString::fromLatin1(settingInfo[index].key)));
    // Text returns here even when invalid, because an absent text is a proper state and must not
    // turn into an empty string.
    if (typed.isValid() || settingInfo[index].type == SettingType::Text)
        return typed;
    switch (settingInfo[index].type) {
    case SettingType::Bool:
        return false;
    case SettingType::Integer:
        // A bare 0 would put an int into the variant.
        return qint64(0);
    case SettingType::Double:
        return 0.0;
    case SettingType::Float:
        return 0.0f;
    case SettingType::Text:
        break;
    }
    return {};
}

void PreferencesManager::store(int index, const QVariant& typedValue) {
    // The value must already have the slot's type, as nothing is checked here. The lock covers
    // just the assignment and is free again before observers are called, so a handler can read
    // settings.
    QWriteLocker lock(&m_lock);
    m_values[index] = typedValue;
}

QVariant PreferencesManager::at(int index) const {
    QReadLocker lock(&m_lock);
    // Returns a copy, so no reference into m_values outlives the lock.
    return m_values[index];
}

void PreferencesManager::startObservingDefaults() {
    // A second call would otherwise register each key again and apply its changes twice. The first
    // call also runs the matching handlers once for each key that has a value, changed or not.
    if (!m_defaultsObservers.empty())
        return;
    std::weak_ptr<bool> alive = m_alive;
    for (const QString& key : observedKeys()) {
        // The observer is added before the current value is read. A change in between is then
        // reported instead of lost; at worst the same value is applied twice.
        m_defaultsObservers.push_back(
            m_defaults.addObserver(key, [this, main = &m_main, alive](const QString& k, const QVariant& v) {
                // Reported on the changing thread: apply on the main queue, in report order. Only
                // the queue is touched here, so a report racing this object's destruction is safe.
                main->async([this, alive, k, v] {
                    // Tested when the closure runs, not when it is queued, since this object may
                    // be destroyed in between.
                    auto flag = alive.lock();
                    if (flag && *flag)
                        applyDefaultsChange(k, v);
                });
            }));
        // Each key in the lists below has to be an entry of KORVALEN_SETTINGS: coerce uses this
        // index without testing for -1.
        const int index = indexOf(key);
        const QVariant current = m_defaults.object(key);
        // A key with neither a stored nor a registered value keeps what creation read.
        if (current.isValid())
            setValue(key, coerce(index, current));
    }
}

void PreferencesManager::applyDefaultsChange(const QString& keyPath, const QVariant& newValue) {
    const int index = indexOf(keyPath);
    // A key outside the setting list causes neither a store nor a notification.
    if (keyPath.isEmpty() || index < 0)
        return;
    if (!newValue.isValid()) {
        // Removed from the user's settings: the property keeps its value.
        qCWarning(lcSettings, "error");
    } else {
        // The new value is in place before the general notification goes out, so receivers that
        // read the setting back see it.
        setValue(keyPath, coerce(index, newValue));
        m_center.post(QString::fromLatin1(didUpdateNotification), this);
    }
    // Reached for a removed key too, so its group is still notified. A change of
    // "isShowIconCharging" posts the general and the menu bar notification, one of "isTurnWiFiOff"
    // only the general one.
    if (menuBarChargedList().contains(keyPath) || menuBarChargingList().contains(keyPath) ||
        menuBarOnBatteryList().contains(keyPath))
        m_center.post(QString::fromLatin1(menuBarPrefDidUpdateNotification), this);
    else if (notificationsList().contains(keyPath))
        m_center.post(QString::fromLatin1(notificationsPrefDidUpdateNotification), this);
}

QVariant PreferencesManager::value(const QString& key) const {
    // An unknown key and an unset text both give an invalid variant; typeOf tells them apart.
    const int index = indexOf(key);
    return index < 0 ? QVariant() : at(index);
}

bool PreferencesManager::setValue(const QString& key, const QVariant& value) {
    const int index = indexOf(key);
    if (index < 0)
        return false;
    // Unlike coerce, this has no fallback: a value that cannot be converted returns false and
    // leaves the slot and the observers alone.
    QVariant typed;
    switch (settingInfo[index].type) {
    case SettingType::Bool:
        if (auto b = UserDefaults::toBool(value))
            typed = *b;
        break;
    case SettingType::Integer:
        if (auto n = UserDefaults::toInteger(value))
            typed = *n;
        break;
    case SettingType::Double:
        if (auto d = UserDefaults::toDouble(value))
            typed = *d;
        break;
    case SettingType::Float:
        if (auto d = UserDefaults::toDouble(value))
            typed = static_cast<float>(*d);
        break;
    case SettingType::Text:
        // An invalid value clears the optional text.
        if (auto t = UserDefaults::toText(value))
            typed = *t;
        else if (value.isValid())
            return false;
        break;
    }
    // Text passes with an invalid value, which is how it is cleared. For the other types that
    // means the conversion failed.
    if (!typed.isValid() && settingInfo[index].type != SettingType::Text)
        return false;
    // Stored first, because handlers are given no value and have to read the setting. They are
    // called even when the value is the same as before.
    store(index, typed);
    notifyKeyPath(key);
    return true;
}

void PreferencesManager::addKeyPathObserver(const void* owner, const QString& keyPath,
                                            std::function<void()> handler) {
    std::lock_guard lock(m_observerMutex);
    // Held by shared pointer, because notifyKeyPath goes on using an entry after it has been
    // erased from this list. The owner is only compared, never dereferenced.
    m_keyPathObservers.push_back(
        std::make_shared<KeyPathObserver>(KeyPathObserver{owner, keyPath, std::move(handler)}));
}

void PreferencesManager::removeObservers(const void* owner) {
    std::lock_guard lock(m_observerMutex);
    std::erase_if(m_keyPathObservers, [owner](const auto& o) {
        if (o->owner != owner)
            return false;
        // Erasing alone is not enough: a notification under way works on its own copy of the
        // pointers and looks at this mark before each call.
        o->removed = true;
        return true;
    });
}

void PreferencesManager::removeObserver(const void* owner, const QString& keyPath) {
    std::lock_guard lock(m_observerMutex);
    std::erase_if(m_keyPathObservers, [&](const auto& o) {
        // Both must match, so the owner's observers of other key paths stay registered.
        if (o->owner != owner || o->keyPath != keyPath)
            return false;
        o->removed = true;
        return true;
    });
}

void PreferencesManager::notifyKeyPath(const QString& key) {
    const QString keyPath = keyPathPrefix + key;
    // Gathered under the mutex but called outside it, so a handler may itself add or remove
    // observers. One added during this round is first called at the next change.
    std::vector<std::shared_ptr<KeyPathObserver>> targets;
    {
        std::lock_guard lock(m_observerMutex);
        for (const auto& o : m_keyPathObservers)
            if (o->keyPath == keyPath)
                targets.push_back(o);
    }
    for (const auto& o : targets) {
        // An observer removed by an earlier handler of this change is not called.
        bool removed;
        {
            std::lock_guard lock(m_observerMutex);
            removed = o->removed;
        }
        if (!removed)
            o->handler();
    }
}

const QStringList& PreferencesManager::allKeys() {
    // Same order as the setting list, so a key's position here is its index.
    static const QStringList keys = [] {
        QStringList k;
        for (const auto& info : settingInfo)
            k << QString::fromLatin1(info.key);
        return k;
    }();
    return keys;
}

std::optional<PreferencesManager::SettingType> PreferencesManager::typeOf(const QString& key) {
    const int index = indexOf(key);
    // Tested first, as -1 would read before the start of the table.
    if (index < 0)
        return std::nullopt;
    return settingInfo[index].type;
}

const QStringList& PreferencesManager::generalList() {
    // These keys are in none of the lists that applyDefaultsChange tests, so a change posts only
    // the general notification.
    static const QStringList list{"isLaunchOnStartup",
                                  "isReadOutRawBatteryData",
                                  "isNotQuitApplication",
                                  "isShowDockIcon",
                                  "isEnableHistoryLogging",
                                  "is24HourTime",
                                  "firstDayOfWeekIndex",
                                  "isEnableBatteryUsageLogging",
                                  "isShowAssistant",
                                  "isAlwaysShowAssistant",
                                  "isShowWidget"};
    return list;
}

const QStringList& PreferencesManager::notificationsList() {
    // A change to one of these also posts the notification for the notification settings, unless a
    // menu bar list names the key as well; none does.
    static const QStringList list{"isShowBatteryCapacityLessThan",
                                  "batteryLessThanPercent",
                                  "isRemindMeForEachDrop",
                                  "remindForEachDrop",
                                  "isShowChangeLevelReach",
                                  "chargeLevelReach",
                                  "isShowBatteryFullyCharged",
                                  "isGetTimeRemainingUntilFull",
                                  "isGetTimeRemainingUntilEmpty",
                                  "isShowBatteryTemperatureMoreThan",
                                  "isShowBatteryTemperatureLessThan",
                                  "batteryTemperatureMoreThanValue",
                                  "batteryTemperatureLessThanValue"};
    return list;
}

const QStringList& PreferencesManager::menuBarOnBatteryList() {
    // The font name and size stand only in this one of the three menu bar lists. That is enough,
    // since applyDefaultsChange treats the three alike.
    static const QStringList list{"menuBarFontName",
                                  "menuBarFontSize",
                                  "isShowBatteryStatusOnBattery",
                                  "isShowPercentageOnBattery",
                                  "isMoreAccuratelyOnBattery",
                                  "isShowPercentageWhenLessOnBattery",
                                  "whenPercentLessThanOnBattery",
                                  "isShowDischargeRateOnBattery",
                                  "isShowAmperageOnBattery",
                                  "isShowVoltageOnBattery",
                                  "isShowWattageOnBattery",
                                  "isShowTemperatureOnBattery",
                                  "isCelsiusOnBattery",
                                  "isShowTimeRemainingOnBattery",
                                  "isShowIconOnBattery",
                                  "isIconWarnOnBattery",
                                  "isVerticallyIconOnBattery",
                                  "iconWarnsChargeBelowOnBattery"};
    return list;
}

const QStringList& PreferencesManager::menuBarChargingList() {
    // Keys are compared whole, so the ending matters: "isCelsiusCharging" and "isCelsiusCharged"
    // are separate settings with separate slots.
    static const QStringList list{"isShowBatteryStatusCharging", "isShowPercentageCharging",
                                  "isMoreAccuratelyCharging",    "isShowPercentageWhenLessCharging",
                                  "whenPercentLessThanCharging", "isShowChargeRateCharging",
                                  "isShowAmperageCharging",      "isShowVoltageCharging",
                                  "isShowWattageCharging",       "isShowTemperatureCharging",
                                  "isCelsiusCharging",           "isShowTimeRemainingCharging",
                                  "isShowIconCharging",          "isVerticallyIconCharging",
                                  "isDisableAnimationsCharging", "isIconColoredCharging"};
    return list;
}

const QStringList& PreferencesManager::menuBarChargedList() {
    static const QStringList list{
        "isShowBatteryStatusCharged", "isShowPercentageCharged", "isMoreAccuratelyCharged",
        "isShowAmperageCharged",      "isShowVoltageCharged",    "isShowWattageCharged",
        "isShowTemperatureCharged",   "isCelsiusCharged",        "isShowTimeRemainingCharged",
        "isShowIconCharged",          "isVerticallyIconCharged", "isIconColoredCharged",
        "isShowWordCharged"};
    return list;
}

const QStringList& PreferencesManager::savePowerList() {
    static const QStringList list{"isTurnBluetoothOff", "isAskTurnOffBluetooth", "isTurnWiFiOff",
                                  "isAskTurnOffWiFi", "isReduceTransparency"};
    return list;
}

const QStringList& PreferencesManager::quitAppsList() {
    static const QStringList list{"isQuitAllOpenApps", "isQuitAllOpenAppsWhenOnBattery", "quitAfterMinutes",
                                  "isQuitAllOpenAppsWhenAirplaneMode"};
    return list;
}

const QStringList& PreferencesManager::updatesList() {
    static const QStringList list{"isShareAnonymousUsageData"};
    return list;
}

const QStringList& PreferencesManager::observedKeys() {
    // Only keys named here follow the defaults after creation; a setting left out changes through
    // setValue alone. The groups must not overlap, or a key would get two observers and each
    // change would be applied twice.
    static const QStringList keys = generalList() + notificationsList() + menuBarOnBatteryList() +
                                    menuBarChargingList() + menuBarChargedList() + savePowerList() +
                                    quitAppsList() + updatesList();
    return keys;
}

// Writes one getter per setting. It reads the slot by its index, with no key lookup, and returns a
// copy in the declared C++ type; an unset text comes back as an empty optional.
#define KORVALEN_GETTER(cpp, kind, name)                                                                     \
    cpp PreferencesManager::name() const {                                                                   \
        return typedOr<cpp>(at(i_##name), cpp{});                                                            \
    }
KORVALEN_SETTINGS(KORVALEN_GETTER)
#undef KORVALEN_GETTER
