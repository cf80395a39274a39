#include "powersaving/SavePowerManager.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/Localization.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/SharedInstance.h"
#include "foundation/UserDefaults.h"
#include "platform/AccessibilityService.h"
#include "powersaving/ConfirmationAlert.h"
#include "powersaving/FlightModeManager.h"
#include "powersaving/ReduceTransparency.h"

#include <condition_variable>
#include <mutex>

namespace {
const QString keyPathWiFi = QString::fromLatin1(PreferencesManager::KeyPath::isTurnWiFiOff);
const QString keyPathBluetooth = QString::fromLatin1(PreferencesManager::KeyPath::isTurnBluetoothOff);
const QString keyPathTransparency = QString::fromLatin1(PreferencesManager::KeyPath::isReduceTransparency);

// Counts the jobs of the restore at quit down to zero; waited on with a bound.
struct Latch {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
};
} // namespace

namespace {
constinit SharedInstance<SavePowerManager> installedSavePowerManager("SavePowerManager");
}

SavePowerManager& SavePowerManager::shared() {
    return installedSavePowerManager.required();
}

void SavePowerManager::setShared(SavePowerManager* instance) {
    installedSavePowerManager.installOrReset(instance);
}

SavePowerManager::SavePowerManager(Services services, PreferencesManager& pref,
                                   std::function<BatteryService*()> battery, UserDefaults& defaults,
                                   NotificationCenter& center, QueueManager& queues, ConfirmationAlert* alert)
    : m_wifi(services.wifi)
    , m_bluetooth(services.bluetooth)
    , m_accessibility(services.accessibility)
    , m_pref(pref)
    , m_battery(std::move(battery))
    , m_defaults(defaults)
    , m_center(center)
    , m_queues(queues)
    , m_alert(alert)
    , m_flightModeManager(std::make_unique<FlightModeManager>(m_wifi, m_bluetooth, defaults, center, queues))
    , m_reduceTransparency(std::make_unique<ReduceTransparency>(services.systemSettings)) {}

SavePowerManager::~SavePowerManager() {
    stopObserving();
    *m_alive = false;
    m_queues.databaseSync([] {});
}

void SavePowerManager::startObserving() {
    if (m_observing)
        return;
    m_observing = true;
    m_center.addObserver(this, QString::fromLatin1(BatteryService::didUpdateNotification),
                         [this](const Notification&) { update(); });
    // Power saving waits while flight mode holds the radios, and restores when it ends.
    m_center.addObserver(
        this, QString::fromLatin1(FlightModeManager::didUpdateNotification),
        [this](const Notification&) { flightModeDidUpdate(); }, m_flightModeManager.get());
    for (const QString& keyPath : {keyPathBluetooth, keyPathWiFi, keyPathTransparency})
        m_pref.addKeyPathObserver(this, keyPath, [this, keyPath] { settingsChanged(keyPath); });
    m_isTurnWiFiOffSaved = m_pref.isTurnWiFiOff();
    m_isTurnBluetoothOffSaved = m_pref.isTurnBluetoothOff();
    m_isReduceTransparencySaved = m_pref.isReduceTransparency();
}

void SavePowerManager::stopObserving() {
    if (!m_observing)
        return;
    m_observing = false;
    m_center.removeObserver(this);
    m_pref.removeObservers(this);
}

std::optional<bool> SavePowerManager::externalPower() const {
    BatteryService* battery = m_battery ? m_battery() : nullptr;
    if (!battery)
        return std::nullopt;
    return battery->isExternalChargeCapable();
}

void SavePowerManager::update() {
    const std::optional<bool> external = externalPower();
    if (!external)
        return;
    if (m_isFirst) {
        m_isFirst = false;
        m_isExternalChargeCapable = *external;
    } else if (*external == m_isExternalChargeCapable) {
        return;
    } else {
        m_isExternalChargeCapable = *external;
    }
    // A question left open runs the event loop: a newer update that arrived meanwhile has already
    // applied its own state, and this one must not go on with the old.
    updateWiFi(*external);
    if (m_isExternalChargeCapable != *external)
        return;
    updateBluetooth(*external);
    if (m_isExternalChargeCapable != *external)
        return;
    applyReduceTransparency(*external);
}

void SavePowerManager::applyReduceTransparency(bool external) {
    setReduceTransparency(!external && m_pref.isReduceTransparency());
}

void SavePowerManager::settingsChanged(const QString& keyPath) {
    const std::optional<bool> external = externalPower();
    if (!external)
        return;
    const bool wifi = m_pref.isTurnWiFiOff();
    const bool bluetooth = m_pref.isTurnBluetoothOff();
    const bool transparency = m_pref.isReduceTransparency();
    if (wifi == m_isTurnWiFiOffSaved && bluetooth == m_isTurnBluetoothOffSaved &&
        transparency == m_isReduceTransparencySaved)
        return;
    m_isTurnWiFiOffSaved = wifi;
    m_isTurnBluetoothOffSaved = bluetooth;
    m_isReduceTransparencySaved = transparency;
    if (keyPath == keyPathWiFi)
        updateWiFi(*external);
    else if (keyPath == keyPathBluetooth)
        updateBluetooth(*external);
    else if (keyPath == keyPathTransparency)
        applyReduceTransparency(*external);
}

bool SavePowerManager::isTurnOffSetting(Radio radio) const {
    return radio == Radio::wifi ? m_pref.isTurnWiFiOff() : m_pref.isTurnBluetoothOff();
}

QString SavePowerManager::flagKey(Radio radio) const {
    return radio == Radio::wifi ? m_flightModeManager->isAppDisableWiFiKey
                                : m_flightModeManager->isAppDisableBluetoothKey;
}

void SavePowerManager::updateWiFi(bool external) {
    updateRadio(Radio::wifi, external);
}

void SavePowerManager::updateBluetooth(bool external) {
    updateRadio(Radio::bluetooth, external);
}

void SavePowerManager::updateRadio(Radio radio, bool external) {
    if (!external && isTurnOffSetting(radio)) {
        turnRadioOff(radio);
        return;
    }
    restoreRadio(radio);
}

void SavePowerManager::restoreRadio(Radio radio) {
    // Flight mode holds the radios off; the flag stays and the radio comes back when it ends.
    if (m_flightModeManager->isFlightMode())
        return;
    FlightModeManager* flight = m_flightModeManager.get();
    UserDefaults* defaults = &m_defaults;
    const QString key = flagKey(radio);
    // The claim is read and cleared on the queue, in order with the switch-offs that write it.
    m_queues.databaseAsync([flight, defaults, key, radio] {
        if (!defaults->boolForKey(key))
            return;
        const SwitchResult result =
            radio == Radio::wifi ? flight->switchWiFi(true) : flight->switchBluetooth(true);
        // A refused switch keeps the claim, so a later chance switches the radio back.
        if (result == SwitchResult::failed)
            return;
        defaults->set(key, false);
        defaults->synchronize();
    });
}

void SavePowerManager::turnWiFiOff() {
    turnRadioOff(Radio::wifi);
}

void SavePowerManager::turnBluetoothOff() {
    turnRadioOff(Radio::bluetooth);
}

void SavePowerManager::turnRadioOff(Radio radio) {
    if (!isTurnOffSetting(radio))
        return;
    if (radio != Radio::wifi) {
        confirmRadioOff(radio);
        return;
    }
    // The radio's service may take seconds to answer: it is asked on the radio queue, and the
    // rest follows on the main thread.
    FlightModeManager* flight = m_flightModeManager.get();
    QueueManager* queues = &m_queues;
    const std::weak_ptr<bool> alive = m_alive;
    m_queues.databaseAsync([this, flight, queues, alive] {
        const bool on = flight->isWiFiPoweredOn();
        queues->mainAsync([this, alive, on] {
            if (!on || !alive.lock() || !isTurnOffSetting(Radio::wifi))
                return;
            // The power may have changed while the radio was asked.
            const std::optional<bool> external = externalPower();
            if (external && !*external)
                confirmRadioOff(Radio::wifi);
        });
    });
}

void SavePowerManager::confirmRadioOff(Radio radio) {
    const bool ask = radio == Radio::wifi ? m_pref.isAskTurnOffWiFi() : m_pref.isAskTurnOffBluetooth();
    if (ask) {
        const QString text =
            Localization::text(radio == Radio::wifi ? "Turn Wi-Fi off" : "Turn bluetooth off");
        const std::weak_ptr<bool> alive = m_alive;
        const int answer =
            showConfirmation(radio == Radio::wifi ? QStringLiteral("Wi-Fi") : QStringLiteral("Bluetooth"),
                             text, text, Localization::text("Cancel"));
        if (!alive.lock() || answer != ConfirmationAlert::firstButtonReturn)
            return;
        // The question may have stood open while the power or the setting changed.
        const std::optional<bool> external = externalPower();
        if (!external || *external || !isTurnOffSetting(radio))
            return;
    }
    FlightModeManager* flight = m_flightModeManager.get();
    UserDefaults* defaults = &m_defaults;
    const QString key = flagKey(radio);
    // The claim is written with the switch, not by a completion on the main queue a second later:
    // a quit in between must still find it and switch the radio back.
    m_queues.databaseAsync([flight, defaults, key, radio] {
        const SwitchResult result =
            radio == Radio::wifi ? flight->switchWiFi(false) : flight->switchBluetooth(false);
        // A claim left by an earlier run stays: the radio was switched off by this program.
        defaults->set(key, defaults->boolForKey(key) || result == SwitchResult::changed);
        defaults->synchronize();
    });
}

int SavePowerManager::showConfirmation(const QString& messageText, const QString& informativeText,
                                       const QString& firstButton, const QString& secondButton) {
    if (!m_alert)
        return ConfirmationAlert::secondButtonReturn;
    return m_alert->run(messageText, informativeText, firstButton, secondButton);
}

void SavePowerManager::setReduceTransparency(bool wanted) {
    const bool toggled = m_defaults.boolForKey(isReduceTransparencyToggleKey);
    if (!toggled && !wanted)
        return;
    // Where the desktop has no such setting there is nothing to change or undo.
    if (!m_reduceTransparency->isAvailable())
        return;
    if (!m_accessibility || !m_accessibility->isProcessTrusted(false))
        return;
    // Read twice: found in the wanted state, it is not ours to undo.
    if (m_reduceTransparency->readSystemSetting() == wanted ||
        m_reduceTransparency->readSystemSetting() == wanted) {
        m_defaults.set(isReduceTransparencyToggleKey, false);
        m_defaults.synchronize();
        return;
    }
    ReduceTransparency* transparency = m_reduceTransparency.get();
    UserDefaults* defaults = &m_defaults;
    const QString key = isReduceTransparencyToggleKey;
    // The flag follows what the script did; written on the queue so the restore at quit can
    // wait for it without the main queue.
    m_queues.databaseAsync([transparency, defaults, key, wanted] {
        if (!transparency->toggle())
            return;
        defaults->set(key, wanted);
        defaults->synchronize();
    });
}

void SavePowerManager::flightModeDidUpdate() {
    if (m_flightModeManager->isFlightMode())
        return;
    const std::optional<bool> external = externalPower();
    if (!external)
        return;
    for (Radio radio : {Radio::bluetooth, Radio::wifi}) {
        if (*external || !isTurnOffSetting(radio))
            restoreRadio(radio);
    }
}

bool SavePowerManager::restoreSavedStates(std::chrono::milliseconds timeout) {
    // The restores write their flags on the queue, not through the main queue that the wait
    // below blocks; flight mode still holds the radios.
    restoreRadio(Radio::bluetooth);
    restoreRadio(Radio::wifi);
    setReduceTransparency(false);

    auto latch = std::make_shared<Latch>();
    m_queues.databaseAsync([latch] {
        std::lock_guard lock(latch->mutex);
        latch->done = true;
        latch->cv.notify_all();
    });
    std::unique_lock lock(latch->mutex);
    return latch->cv.wait_for(lock, timeout, [&] { return latch->done; });
}
