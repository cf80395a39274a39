#pragma once
// The power-saving mode: on battery switches Wi-Fi and Bluetooth off and reduce transparency on,
// as the settings ask, and undoes exactly what it changed when external power returns, a setting
// is switched off, flight mode ends or the program quits. What it changed is kept in three
// user-defaults flags, so a later run can undo it too.

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AccessibilityService;
class BatteryService;
class BluetoothService;
class ConfirmationAlert;
class FlightModeManager;
class NotificationCenter;
class PreferencesManager;
class QueueManager;
class ReduceTransparency;
class SystemSettingsService;
class UserDefaults;
class WiFiService;

class SavePowerManager {
public:
    struct Services {
        WiFiService& wifi;
        BluetoothService& bluetooth;
        SystemSettingsService* systemSettings = nullptr;
        AccessibilityService* accessibility = nullptr;
    };

    // The instance that the composition root installed (null: none again).
    static SavePowerManager& shared();
    static void setShared(SavePowerManager* instance);

    // The battery reader is looked up at each use and may be absent; `alert` may be null until the
    // interface sets one, and without one nothing is switched off that asks for confirmation.
    SavePowerManager(Services services, PreferencesManager& pref, std::function<BatteryService*()> battery,
                     UserDefaults& defaults, NotificationCenter& center, QueueManager& queues,
                     ConfirmationAlert* alert = nullptr);
    ~SavePowerManager();
    SavePowerManager(const SavePowerManager&) = delete;
    SavePowerManager& operator=(const SavePowerManager&) = delete;

    const QString isReduceTransparencyToggleKey = QStringLiteral("isReduceTransparencyToggle");

    void setConfirmationAlert(ConfirmationAlert* alert) { m_alert = alert; }

    void startObserving();
    void stopObserving();
    // At quit: switches back on what this manager switched off and undoes reduce transparency,
    // and waits (at most `timeout`) until it is done, so the exit cannot cut it off. False when
    // the time ran out.
    bool restoreSavedStates(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // "BatteryServiceDidUpdate".
    void update();

    FlightModeManager& flightModeManager() { return *m_flightModeManager; }
    ReduceTransparency& reduceTransparency() { return *m_reduceTransparency; }

    void updateWiFi(bool externalPower);
    void updateBluetooth(bool externalPower);
    void turnWiFiOff();
    void turnBluetoothOff();
    void setReduceTransparency(bool wanted);
    int showConfirmation(const QString& messageText, const QString& informativeText,
                         const QString& firstButton, const QString& secondButton);

private:
    enum class Radio { wifi, bluetooth };

    std::optional<bool> externalPower() const;
    void settingsChanged(const QString& keyPath);
    void applyReduceTransparency(bool externalPower);
    void updateRadio(Radio radio, bool externalPower);
    void turnRadioOff(Radio radio);
    // Asks where the settings say so, then switches the radio off on the radio queue.
    void confirmRadioOff(Radio radio);
    void restoreRadio(Radio radio);
    void flightModeDidUpdate();
    bool isTurnOffSetting(Radio radio) const;
    QString flagKey(Radio radio) const;

    WiFiService& m_wifi;
    BluetoothService& m_bluetooth;
    AccessibilityService* m_accessibility;
    PreferencesManager& m_pref;
    std::function<BatteryService*()> m_battery;
    UserDefaults& m_defaults;
    NotificationCenter& m_center;
    QueueManager& m_queues;
    ConfirmationAlert* m_alert;

    bool m_isTurnWiFiOffSaved = false;
    bool m_isTurnBluetoothOffSaved = false;
    bool m_isReduceTransparencySaved = false;
    std::unique_ptr<FlightModeManager> m_flightModeManager;
    std::unique_ptr<ReduceTransparency> m_reduceTransparency;
    bool m_isFirst = true;
    bool m_isExternalChargeCapable = false;
    bool m_observing = false;

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
