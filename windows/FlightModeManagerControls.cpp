/*
 * Passes each call straight to the FlightModeManager behind m_manager and returns its answer
 * unchanged. Nothing is cached or checked on the way, so a repeated question reaches the manager
 * again, and limits on when a switch may be made are not applied here.
 */
#include "windows/FlightModeManagerControls.h"

#include "powersaving/FlightModeManager.h"

bool FlightModeManagerControls::isWiFiPoweredOn() {
    return m_manager.isWiFiPoweredOn();
}

bool FlightModeManagerControls::isBluetoothPoweredOn() {
    return m_manager.isBluetoothPoweredOn();
}

QString FlightModeManagerControls::wifiUnavailableReason() {
    return m_manager.wifiUnavailableReason();
}

QString FlightModeManagerControls::bluetoothUnavailableReason() {
    return m_manager.bluetoothUnavailableReason();
}

bool FlightModeManagerControls::isFlightMode() const {
    return m_manager.isFlightMode();
}

bool FlightModeManagerControls::isFlightModeStateChanging() const {
    return m_manager.isFlightModeStateChanging();
}

void FlightModeManagerControls::setFlightModeStateChanging(bool changing) {
    m_manager.setFlightModeStateChanging(changing);
}

void FlightModeManagerControls::setFlightMode(bool on) {
    m_manager.setFlightMode(on);
}

// The completion is moved on, so this wrapper keeps no copy; whether and when it runs is up to the
// manager.
void FlightModeManagerControls::toggleWiFi(Completion completion) {
    m_manager.toggleWiFi(std::move(completion));
}

void FlightModeManagerControls::toggleBluetooth(Completion completion) {
    m_manager.toggleBluetooth(std::move(completion));
}

void FlightModeManagerControls::finishStateChange(std::function<void()> completion) {
    m_manager.finishStateChange(std::move(completion));
}
