#pragma once
// One row of the BatteryStatus table. The capacities are reals because readers fill them with
// averages over a group of rows; the table stores whole numbers.

#include "history/StateOptions.h"

#include <QDateTime>

struct BatteryStatus {
    double batteryLevelPercent = 0;
    double capacity = 0;
    double maxCapacity = 0;
    qint64 chargeCycles = 0;
    QDateTime dateTime;
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    qint64 hour = 0;
    qint64 minute = 0;
    StateOptions stateOptions;
};
