#pragma once
// The battery values that the status-bar title shows, taken from one committed read, so that one
// title never mixes two readings.

#include <QString>
#include <QtGlobal>
#include <optional>

struct BatteryReading {
    std::optional<bool> isCharging;
    std::optional<double> percent;
    std::optional<bool> isExternalChargeCapable;
    std::optional<bool> isFullyCharged;
    std::optional<qint64> amperage;    // mA
    std::optional<qint64> voltage;     // mV
    std::optional<double> power;       // W
    std::optional<double> temperature; // °C
    QString timeRemaining;

    bool operator==(const BatteryReading&) const = default;
};
