#pragma once
// A started history store in New York time (HistoryTestKit) with helpers that seed its tables
// for the chart provider tests.

#include "HistoryTestKit.h"
#include "history/BarChartPoint.h"
#include "history/DataProvider.h"

#include <optional>
#include <ostream>

struct DataProviderTestKit {
    DataProviderTestKit();

    DataProvider::Connection connection();
    // Seconds since 1970 of `start`, or 0 for a history start never written.
    void setHistoryStart(const std::optional<QDateTime>& start);
    void setNow(const QDateTime& now) { kit.clock.setNow(now); }

    void addBatteryStatus(const QDateTime& at, double level, qint64 capacity = 4000,
                          qint64 maxCapacity = 5000, qint64 cycles = 300, qint64 state = 0);
    void addPowerHistory(const QDateTime& at, qint64 seconds, qint64 state);
    void addEnergy(const QDateTime& at, const QString& name, double cpu, double power,
                   const std::optional<QString>& path = std::nullopt);
    // Runs an SQL statement with its bindings on the database queue; the rows as variants.
    Rows run(const HistoryQuery& query);
    // Delivers queued main-queue work.
    void deliverMain();

    HistoryTestKit kit;
};

// Readable failure output for chart values.
inline void PrintTo(const ChartPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const BarChartPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", [";
    for (size_t i = 0; i < p.yValues.size(); ++i)
        *os << (i ? ", " : "") << p.yValues[i];
    *os << "])";
}
