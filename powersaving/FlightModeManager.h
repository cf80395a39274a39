#pragma once
// Switches the Wi-Fi and Bluetooth radios: flight mode (both off, and back on only those it
// switched off), the menu-bar window's toggles, and the power-saving mode's switches. Switches run
// on the serial database queue so they never overlap; completions and flags live on the main thread.

#include "powersaving/SwitchResult.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class BluetoothManager;
class BluetoothService;
class NotificationCenter;
class QueueManager;
class UserDefaults;
class WiFiManager;
class WiFiService;

class FlightModeManager {
public:
    using Completion = std::function<void(bool changed)>;
    using ResultCompletion = std::function<void(SwitchResult)>;

    static constexpr const char* didUpdateNotification = "flightModeDidUpdate";
    // A completion after a switch waits this long, so that readers see the radio's new state.
    static constexpr double settleSeconds = 1.0;

    FlightModeManager(WiFiService& wifi, BluetoothService& bluetooth, UserDefaults& defaults,
                      NotificationCenter& center, QueueManager& queues);
    ~FlightModeManager();
    FlightModeManager(const FlightModeManager&) = delete;
    FlightModeManager& operator=(const FlightModeManager&) = delete;

    const QString isAppDisableBluetoothKey = QStringLiteral("isAppDisableBluetooth");
    const QString isAppDisableWiFiKey = QStringLiteral("isAppDisableWiFi");

    bool isWiFiPoweredOn();
    bool isBluetoothPoweredOn();
    // Why a radio cannot be switched on this machine; empty when it can.
    QString wifiUnavailableReason();
    QString bluetoothUnavailableReason();

    // Run on the serial queue. `changed` is true only when a switch was asked for and accepted.
    void setWiFiPower(bool on, Completion completion = {});
    void setBluetoothPower(bool on, Completion completion = {});
    void setWiFiPower(bool on, ResultCompletion completion);
    void setBluetoothPower(bool on, ResultCompletion completion);
    // The switch alone, on the calling thread (the serial queue), for callers that cannot wait
    // for the main queue.
    SwitchResult switchWiFi(bool on);
    SwitchResult switchBluetooth(bool on);

    // Main thread.
    void setFlightMode(bool on);
    void toggleBluetooth(Completion completion = {});
    void toggleWiFi(Completion completion = {});
    void finishStateChange(std::function<void()> completion = {});

    bool isFlightMode() const { return m_isFlightMode; }
    bool isFlightModeStateChanging() const { return m_isFlightModeStateChanging; }
    void setFlightModeStateChanging(bool changing) { m_isFlightModeStateChanging = changing; }
    bool isBluetoothStateChanging() const { return m_isBluetoothStateChanging; }
    bool isWifiStateChanging() const { return m_isWifiStateChanging; }
    bool isFlightModeDisableBluetooth() const { return m_isFlightModeDisableBluetooth; }
    bool isFlightModeDisableWifi() const { return m_isFlightModeDisableWifi; }

    WiFiManager& wifiManager();
    BluetoothManager& bluetoothManager();

private:
    void complete(SwitchResult result, ResultCompletion completion);
    // A manual switch of one radio to the other state, unless its last one is still running.
    void toggleRadio(bool& stateChanging, const QString& disableKey, bool& flightModeDisable,
                     bool (FlightModeManager::*isPoweredOn)(),
                     void (FlightModeManager::*setPower)(bool, Completion), Completion completion);

    WiFiService& m_wifi;
    BluetoothService& m_bluetooth;
    UserDefaults& m_defaults;
    NotificationCenter& m_center;
    QueueManager& m_queues;

    bool m_isFlightModeDisableBluetooth = false;
    bool m_isFlightModeDisableWifi = false;
    std::mutex m_creationMutex;
    std::unique_ptr<BluetoothManager> m_bluetoothManager;
    std::unique_ptr<WiFiManager> m_wifiManager;
    bool m_isBluetoothStateChanging = false;
    bool m_isWifiStateChanging = false;
    bool m_isFlightModeStateChanging = false;
    bool m_isFlightMode = false;

    // Lets completions still queued notice that the manager is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
