#pragma once
// A history store over fresh collaborators: a manual clock in New York, its own queues, settings,
// notification centre and usage recorder, a simulated battery, and a throw-away data folder.

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/HistoryManager.h"
#include "platform/sim/SimPowerSourceService.h"

#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <ostream>
#include <vector>

using Rows = std::vector<std::vector<QVariant>>;

namespace SQLite {
class Statement;
}
// Steps a prepared statement to its end, each column as a QVariant (NULL as an invalid one).
Rows readRows(SQLite::Statement& statement);

inline void PrintTo(const QVariant& value, std::ostream* os) {
    *os << (value.isValid() ? value.toString().toStdString() : "NULL");
}

struct HistoryTestKit {
    HistoryTestKit();
    ~HistoryTestKit();

    QString folder() const;
    QString databasePath() const;
    // A new store over the kit's collaborators (replacing the previous one); `withBattery` false
    // gives a machine without a battery reader.
    HistoryManager& makeHistory(bool withBattery = true);
    // Makes the store and opens its database the way start-up does.
    HistoryManager& startHistory();
    void setHistoryLogging(bool on);
    // One battery reading, delivered to its observers as the main loop would.
    void reading(double percent, bool externalPower = false, bool charging = false);
    // Waits for queued database work and delivers queued main-queue work.
    void drain();
    QStringList errorCodes() const;

    // Statements run on a separate connection, as another process would see the file.
    Rows query(const QString& sql) const;
    qint64 count(const QString& table) const;

    QTemporaryDir dir;
    ManualClock clock;
    QueueManager queues;
    UserDefaults defaults;
    NotificationCenter center;
    UsageReporter usage;
    PreferencesManager prefs;
    SimPowerSourceService power;
    BatteryService battery;
    std::unique_ptr<HistoryManager> history;
};

QDateTime newYork(int year, int month, int day, int hour, int minute, int second = 0);
