#pragma once
// What the drop-down window's radio panel asks of the flight-mode manager, so that the panel does
// not depend on the power-saving layer; the main window side adapts the real manager.

#include <QString>
#include <functional>

class FlightModeControls {
public:
    using Completion = std::function<void(bool changed)>;

    virtual ~FlightModeControls() = default;

    virtual bool isWiFiPoweredOn() = 0;
    virtual bool isBluetoothPoweredOn() = 0;
    // Why a radio cannot be switched on this machine, for the user; empty when it can.
    virtual QString wifiUnavailableReason() = 0;
    virtual QString bluetoothUnavailableReason() = 0;
    virtual bool isFlightMode() const = 0;
    virtual bool isFlightModeStateChanging() const = 0;
    virtual void setFlightModeStateChanging(bool changing) = 0;
    virtual void setFlightMode(bool on) = 0;
    virtual void toggleWiFi(Completion completion) = 0;
    virtual void toggleBluetooth(Completion completion) = 0;
    virtual void finishStateChange(std::function<void()> completion) = 0;
};
