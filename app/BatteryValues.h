/*
 * A plain record with no logic: one read fills it, and it is then handed over whole. Apart from
 * the temperature status the members are optional, so a default-constructed object says that
 * nothing is known. A reader has to test a member before using it, because 0 or false is a real
 * reading and not a sign of a missing one.
 */
#pragma once
// Every value of one battery read, as it is committed to the reader's stores in one go. Absent
// (nullopt) is a first-class state of each value.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

// The value none does the work that nullopt does for the other members, so the status needs no
// optional around it.
enum class BatteryTemperatureStatus { none, good, poor };

struct BatteryValues {
    std::optional<QVariantMap> batteryDebugInfo;
    std::optional<QVariantMap> batteryDebugRawDict;
    std::optional<double> temperature;
    BatteryTemperatureStatus temperatureStatus = BatteryTemperatureStatus::none;
    std::optional<qint64> maxCapacity;
    std::optional<qint64> designCapacity;
    std::optional<qint64> cycleCount;
    std::optional<qint64> designedCycleCount;
    std::optional<qint64> capacityHealthPercent;
    std::optional<QString> serialNumber;
    std::optional<QString> deviceName;
    std::optional<QString> manufacturer;
    std::optional<QDate> manufactureDate;
    std::optional<double> age;
    std::optional<qint64> amperage;
    std::optional<qint64> currentCapacity;
    std::optional<qint64> voltage;
    std::optional<QString> health;
    std::optional<double> reachedInYears;
    std::optional<double> batteryLevelPercent;
    std::optional<double> batteryLevelPercentRaw;
    std::optional<bool> isCharging;
    std::optional<bool> isChargingRaw;
    std::optional<bool> isFullyCharged;
    std::optional<bool> isFullyChargedRaw;
    std::optional<QDateTime> lastChargeDate;
    std::optional<bool> isExternalChargeCapable;
    // Whole minutes.
    std::optional<qint64> timeRemaining;
    std::optional<qint64> timeRemainingRaw;
    std::optional<QString> averageTimePerCharge;
};
