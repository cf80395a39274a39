#pragma once
// A history page over a throw-away store: a manual clock in New York on Saturday 26 Dec 2026,
// its own queues, settings, notification centre and usage recorder, the four chart providers,
// and helpers that seed the store.

#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/HistoryManager.h"
#include "windows/ChartPageEnvironment.h"
#include "windows/HistoryVC.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

class CapacityDataProvider;
class HealthDataProvider;
class PowerDataProvider;
class UsageDataProvider;

struct HistoryPageKit {
    HistoryPageKit();
    ~HistoryPageKit();

    static QTimeZone zone() { return QTimeZone("America/New_York"); }
    static QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min), zone());
    }

    ChartPageEnvironment environment();
    // The container's pages over the kit's providers; `failing` names one that cannot be made.
    HistoryVC::ChartsStoryboard charts(const QString& failing = {});
    std::unique_ptr<HistoryVC> makePage(const QString& failing = {});

    void addStatus(const QDateTime& at, double level, double maxCapacity = 5000, qint64 cycles = 300);
    void addPower(const QDateTime& at, qint64 seconds, qint64 state);
    // A laptop's year up to now: a working day on battery with charging at lunch and in the
    // evening, nights charged on mains, weekends mostly asleep; the capacity fades and the
    // cycles rise. Battery status every `stepMinutes`.
    void seedYear(int stepMinutes = 10);
    void setHistoryStart(const QDateTime& start);
    // Runs the queued database work and delivers what it handed to the main queue.
    void drain();
    void setSetting(const char* key, const QVariant& value);

    QTemporaryDir dir;
    ManualClock clock;
    QueueManager queues;
    UserDefaults defaults{QString()};
    NotificationCenter center;
    UsageReporter usage;
    PreferencesManager prefs;
    HistoryManager history;
    std::optional<qint64> designCapacity = 5400;
    std::shared_ptr<const PowerDataProvider> power;
    std::shared_ptr<const UsageDataProvider> level;
    std::shared_ptr<const CapacityDataProvider> capacity;
    std::shared_ptr<const HealthDataProvider> cycles;
    int preferencesOpened = 0;
};
