/*
 * Switches the two radios and keeps track of which ones flight mode itself turned off. Flight mode
 * and the manual toggles queue their work on the serial database queue, where the radio's state is
 * read and switched; the result then travels to the main queue, where completions update the
 * flags. Those flags decide which radios come back on when flight mode ends. Because queued blocks
 * hold a plain pointer to the manager, destruction waits for them, while late completions are
 * dropped.
 */
#include "powersaving/FlightModeManager.h"

#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "platform/BluetoothService.h"
#include "platform/WiFiService.h"
#include "powersaving/BluetoothManager.h"
#include "powersaving/WiFiManager.h"

#include <QDebug>

namespace {
// Narrows the three results to a bool: both unchanged and failed become false. An empty completion
// stays empty, so complete() queues nothing for it.
FlightModeManager::ResultCompletion changedOnly(FlightModeManager::Completion completion) {
    if (!completion)
        return {};
    return [completion = std::move(completion)](SwitchResult r) { completion(r == SwitchResult::changed); };
}
} // namespace

FlightModeManager::FlightModeManager(WiFiService& wifi, BluetoothService& bluetooth, UserDefaults& defaults,
                                     NotificationCenter& center, QueueManager& queues)
    : m_wifi(wifi)
    , m_bluetooth(bluetooth)
    , m_defaults(defaults)
    , m_center(center)
    , m_queues(queues) {}

// An empty block run synchronously on the serial queue returns once the blocks queued before it
// have ended. Completions they left on the main queue are stopped by the weak pointer in
// complete().
FlightModeManager::~FlightModeManager() {
    *m_alive = false;
    // Switches still queued refer to this manager.
    m_queues.databaseSync([] {});
}

WiFiManager& FlightModeManager::wifiManager() {
    // Reached from the serial queue and the main thread.
    std::lock_guard lock(m_creationMutex);
    if (!m_wifiManager)
        m_wifiManager = std::make_unique<WiFiManager>(m_wifi);
    return *m_wifiManager;
}

BluetoothManager& FlightModeManager::bluetoothManager() {
    std::lock_guard lock(m_creationMutex);
    if (!m_bluetoothManager)
        m_bluetoothManager = std::make_unique<BluetoothManager>();
    return *m_bluetoothManager;
}

QString FlightModeManager::wifiUnavailableReason() {
    return m_wifi.unavailableReason();
}

QString FlightModeManager::bluetoothUnavailableReason() {
    return m_bluetooth.unavailableReason();
}

bool FlightModeManager::isWiFiPoweredOn() {
    wifiManager();
    return m_wifi.isPoweredOn();
}

bool FlightModeManager::isBluetoothPoweredOn() {
    return m_bluetooth.isPoweredOn();
}

// Compares before switching, so a radio already in the wanted state gives unchanged. Flight mode
// relies on this: if Wi-Fi was off beforehand, it makes no claim on it and later leaves it off.
SwitchResult FlightModeManager::switchWiFi(bool on) {
    if (on == isWiFiPoweredOn())
        return SwitchResult::unchanged;
    return wifiManager().setPower(on) ? SwitchResult::changed : SwitchResult::failed;
}

SwitchResult FlightModeManager::switchBluetooth(bool on) {
    bluetoothManager();
    if (on == m_bluetooth.isPoweredOn())
        return SwitchResult::unchanged;
    if (m_bluetooth.setPoweredOn(on))
        return SwitchResult::changed;
    qCWarning(lcPowerSaving) << "Switching Bluetooth" << (on ? "on" : "off") << "failed";
    return SwitchResult::failed;
}

void FlightModeManager::complete(SwitchResult result, ResultCompletion completion) {
    if (!completion)
        return;
    // Completions capture the manager, so each holds a weak pointer and is skipped once the
    // manager's flag object has been destroyed.
    const std::weak_ptr<bool> alive = m_alive;
    auto run = [alive, result, completion = std::move(completion)] {
        if (alive.lock())
            completion(result);
    };
    // Only a real change needs the settling delay; unchanged and failed are reported on the next
    // main-queue turn.
    if (result == SwitchResult::changed)
        m_queues.mainAsyncAfter(settleSeconds, std::move(run));
    else
        m_queues.mainAsync(std::move(run));
}

void FlightModeManager::setWiFiPower(bool on, ResultCompletion completion) {
    complete(switchWiFi(on), std::move(completion));
}

void FlightModeManager::setBluetoothPower(bool on, ResultCompletion completion) {
    complete(switchBluetooth(on), std::move(completion));
}

void FlightModeManager::setWiFiPower(bool on, Completion completion) {
    setWiFiPower(on, changedOnly(std::move(completion)));
}

void FlightModeManager::setBluetoothPower(bool on, Completion completion) {
    setBluetoothPower(on, changedOnly(std::move(completion)));
}

void FlightModeManager::setFlightMode(bool on) {
    if (on && !m_isFlightMode) {
        m_queues.databaseAsync([this] {
            // The completion runs later on the main thread and records a claim only if this switch
            // really turned Bluetooth off. Naming Completion selects the overload that takes a
            // bool.
            setBluetoothPower(false,
                              Completion([this](bool changed) { m_isFlightModeDisableBluetooth = changed; }));
        });
        m_queues.databaseAsync([this] {
            setWiFiPower(false, Completion([this](bool changed) { m_isFlightModeDisableWifi = changed; }));
        });
        m_isFlightMode = true;
    } else {
        // Each claim is cleared as its switch is queued, so it is used once. Example: with
        // Bluetooth already off before flight mode, only the Wi-Fi claim is set and only Wi-Fi is
        // switched on again.
        if (m_isFlightModeDisableBluetooth) {
            m_queues.databaseAsync([this] { setBluetoothPower(true, Completion()); });
            m_isFlightModeDisableBluetooth = false;
        }
        if (m_isFlightModeDisableWifi) {
            m_queues.databaseAsync([this] { setWiFiPower(true, Completion()); });
            m_isFlightModeDisableWifi = false;
        }
        m_isFlightMode = false;
    }
    // Posted once the switches are queued, not when they finish: observers see the new
    // isFlightMode(), but the radios may still be changing.
    m_center.post(QString::fromLatin1(didUpdateNotification), this);
}

void FlightModeManager::toggleBluetooth(Completion completion) {
    toggleRadio(m_isBluetoothStateChanging, isAppDisableBluetoothKey, m_isFlightModeDisableBluetooth,
                &FlightModeManager::isBluetoothPoweredOn, &FlightModeManager::setBluetoothPower,
                std::move(completion));
}

void FlightModeManager::toggleWiFi(Completion completion) {
    toggleRadio(m_isWifiStateChanging, isAppDisableWiFiKey, m_isFlightModeDisableWifi,
                &FlightModeManager::isWiFiPoweredOn, &FlightModeManager::setWiFiPower, std::move(completion));
}

void FlightModeManager::toggleRadio(bool& stateChanging, const QString& disableKey, bool& flightModeDisable,
                                    bool (FlightModeManager::*isPoweredOn)(),
                                    void (FlightModeManager::*setPower)(bool, Completion),
                                    Completion completion) {
    // A toggle during a running one is dropped, and its completion is never called.
    if (stateChanging)
        return;
    // A manual toggle ends every claim of the program to switch the radio back.
    m_defaults.set(disableKey, false);
    m_defaults.synchronize();
    flightModeDisable = false;
    stateChanging = true;
    // The radio's state is read on the radio queue too: its service may take seconds to answer.
    m_queues.databaseAsync(
        [this, &stateChanging, isPoweredOn, setPower, completion = std::move(completion)]() mutable {
            const bool wanted = !(this->*isPoweredOn)();
            (this->*setPower)(wanted,
                              Completion([&stateChanging, completion = std::move(completion)](bool changed) {
                                  // Runs for changed, unchanged and failed alike, so a refused
                                  // switch does not block later toggles. The flag is cleared
                                  // before the caller's completion, which may therefore toggle
                                  // again.
                                  stateChanging = false;
                                  if (completion)
                                      completion(changed);
                              }));
        });
}

void FlightModeManager::finishStateChange(std::function<void()> completion) {
    // Cleared first, so the completion already sees the state change as finished.
    m_isFlightModeStateChanging = false;
    if (completion)
        completion();
}
