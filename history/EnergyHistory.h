#pragma once
// One row of the EnergyHistory table. Records are ordered and compared by power alone, so that
// sorting them orders applications by energy impact.

#include <QDateTime>
#include <QString>
#include <optional>

struct EnergyHistory {
    QString processName;
    double cpuPercent = 0;
    double power = 0;
    std::optional<QString> path;
    QDateTime dateTime;
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    qint64 hour = 0;
    qint64 minute = 0;

    friend bool operator<(const EnergyHistory& a, const EnergyHistory& b) { return a.power < b.power; }
    friend bool operator>(const EnergyHistory& a, const EnergyHistory& b) { return b < a; }
    friend bool operator<=(const EnergyHistory& a, const EnergyHistory& b) { return !(b < a); }
    friend bool operator>=(const EnergyHistory& a, const EnergyHistory& b) { return !(a < b); }
    friend bool operator==(const EnergyHistory& a, const EnergyHistory& b) { return a.power == b.power; }
};
