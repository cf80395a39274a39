/*
 * Adapts the manager to the FlightModeControls interface, so code written against that interface
 * can switch radios and flight mode without knowing the manager's type.
 */
#pragma once
// Lets the drop-down window's radio panel drive the power-saving layer's flight-mode manager.

#include "statusbar/FlightModeControls.h"

class FlightModeManager;

class FlightModeManagerControls : public FlightModeControls {
public:
    explicit FlightModeManagerControls(FlightModeManager& manager)
        : m_manager(manager) {}

    bool isWiFiPoweredOn() override;
    bool isBluetoothPoweredOn() override;
    QString wifiUnavailableReason() override;
    QString bluetoothUnavailableReason() override;
    bool isFlightMode() const override;
    bool isFlightModeStateChanging() const override;
    void setFlightModeStateChanging(bool changing) override;
    void setFlightMode(bool on) override;
    void toggleWiFi(Completion completion) override;
    void toggleBluetooth(Completion completion) override;
    void finishStateChange(std::function<void()> completion) override;

private:
    // Held by reference and not owned: the manager must outlive this object.
    FlightModeManager& m_manager;
};
