#pragma once
// One row of the process-statistics tool's last sample, as text: pid, processor percent, power.

#include <QString>

struct EnergyServiceItem {
    QString pid;
    QString cpu;
    QString power;

    bool operator==(const EnergyServiceItem&) const = default;
};
