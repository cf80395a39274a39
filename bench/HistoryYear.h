/*
 * Generates a synthetic year in a temporary SQLite store and lends it to benchmarks through one
 * shared object. The first call of shared() opens the database and fills it, both on the database
 * queue, before returning. Providers are then built from its clock, defaults, queues and usage
 * reporter, and reach the store through the function that connection() returns. The rows follow
 * from the minute's index alone, with no random values, so every run queries the same data.
 */
#pragma once
// A year of history in a throw-away store, for the chart benchmarks: 2023 in New York time,
// one battery-status row a minute (525,600), power intervals cut at clock hours, and an energy
// sample of 15 processes every 3 minutes (2,628,000 rows). Queries then run on the store's
// database queue, as the chart pages run them.

#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/DataProvider.h"
#include "history/HistoryManager.h"

#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

struct HistoryYear {
    // The object is made on first use and not deleted, so providers kept in static variables can
    // refer to it until the program ends. The constructor must not call shared() itself.
    static HistoryYear& shared() {
        static HistoryYear* year = new HistoryYear;
        return *year;
    }

    static QTimeZone zone() { return QTimeZone("America/New_York"); }
    static QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min), zone());
    }

    // The clock stands at 00:30 on 1 January 2024, just after the last generated row at 23:59 on
    // 31 December. There is no battery service, and start() is not called; the database is opened
    // directly.
    HistoryYear()
        : clock(at(2024, 1, 1, 0, 30), zone())
        , queues(&clock)
        , prefs(defaults, center)
        , history(queues, clock, defaults, center, usage, prefs, nullptr, dir.path()) {
        queues.databaseSync([&] { history.openDatabase(dir.path()); });
        defaults.set(HistoryManager::startHistoryDate, 0.0);
        // Goes to stderr, which keeps it out of the benchmark report on stdout.
        std::fprintf(stderr, "generating a year of history in %s ...\n", qPrintable(dir.path()));
        queues.databaseSync([&] { fill(*history.connection()); });
    }

    // Times `work` as the time it holds the database queue.
    template <typename Work>
    void onDatabase(benchmark::State& state, Work work) {
        // databaseSync returns once the work is done, so the time also includes the hand-over to
        // the queue and back.
        for (auto _ : state)
            queues.databaseSync([&] { work(); });
    }

    // Returns a function that asks the history manager for its connection on each call, not the
    // connection itself.
    DataProvider::Connection connection() {
        return [this] { return history.connection(); };
    }

    // Fills five consecutive placeholders from `first`, so each INSERT must list year, month, day,
    // hour and minute together in this order. For the status rows, 6 fills placeholders 6 to 10
    // and leaves 11 for the state.
    static void bindCalendar(SQLite::Statement& insert, int first,
                             const HistoryManager::CalendarComponents& c) {
        insert.bind(first, static_cast<int64_t>(c.year));
        insert.bind(first + 1, static_cast<int64_t>(c.month));
        insert.bind(first + 2, static_cast<int64_t>(c.day));
        insert.bind(first + 3, static_cast<int64_t>(c.hour));
        insert.bind(first + 4, static_cast<int64_t>(c.minute));
    }

    void fill(SQLite::Database& db) {
        // One transaction spans all rows; otherwise SQLite would commit each insert separately,
        // which is far slower. If an exception leaves the function before the commit, the
        // destructor rolls everything back.
        SQLite::Transaction transaction(db);
        SQLite::Statement status(db, "INSERT INTO BatteryStatus (batteryLevelPercent, capacity, maxCapacity, "
                                     "chargeCycles, dateTime, year, month, day, hour, minute, stateOptions) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        SQLite::Statement power(db,
                                "INSERT INTO PowerHistory (secondCount, dateTime, year, month, day, hour, "
                                "minute, stateOptions) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        SQLite::Statement energy(db,
                                 "INSERT INTO EnergyHistory (processName, cpuPercent, power, path, dateTime, "
                                 "year, month, day, hour, minute) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QDateTime start = at(2023, 1, 1);
        const qint64 first = start.toSecsSinceEpoch();
        const qint64 minutes = 365LL * 24 * 60;
        for (qint64 i = 0; i < minutes; ++i) {
            // Steps in absolute time and converts to local fields afterwards. When the clocks go
            // forward in March, 01:59 is followed by 03:00; in November the hour from 01:00 occurs
            // twice, with different dateTime values.
            const QDateTime moment = QDateTime::fromSecsSinceEpoch(first + i * 60, QTimeZone::utc());
            const auto c = HistoryManager::calendarComponents(moment, zone());
            const double seconds = static_cast<double>(first + i * 60);
            // The state changes every 90 minutes in the cycle 6, 0, 3. At i = 200, 200 / 90 is 2,
            // which gives 3.
            const qint64 state = (i / 90) % 3 == 0 ? 6 : ((i / 90) % 3 == 1 ? 0 : 3);
            // The level climbs from 20.0 to 99.9 in steps of 0.1 and drops back every 800 minutes.
            // Over the year the maximum capacity falls from 5000 to 4475, and the cycle count
            // rises by one per 1440 minutes, from 300 to 664.
            status.bind(1, 20.0 + static_cast<double>(i % 800) / 10.0);
            status.bind(2, static_cast<int64_t>(3000 + i % 1000));
            status.bind(3, static_cast<int64_t>(5000 - i / 1000));
            status.bind(4, static_cast<int64_t>(300 + i / 1440));
            status.bind(5, seconds);
            bindCalendar(status, 6, *c);
            status.bind(11, static_cast<int64_t>(state));
            status.exec();
            // A statement that has been run must be reset before SQLite accepts new bindings.
            status.reset();
            // Two intervals fill each clock hour: 1500 seconds from minute 0 and 2100 from minute
            // 25, together 3600.
            if (c->minute == 0 || c->minute == 25) {
                power.bind(1, static_cast<int64_t>(c->minute == 0 ? 1500 : 2100));
                power.bind(2, seconds);
                bindCalendar(power, 3, *c);
                // The first interval of an hour has state 0. The second has 8 in every fourth hour
                // and 6 otherwise: i = 25 gives 8, i = 85 gives 6.
                power.bind(8, static_cast<int64_t>(c->minute == 0 ? 0 : ((i / 60) % 4 == 0 ? 8 : 6)));
                power.exec();
                power.reset();
            }
            if (i % 3 == 0) {
                for (int p = 0; p < 15; ++p) {
                    const std::string name = "Process " + std::to_string(p);
                    energy.bind(1, name);
                    // Processor values stay within 0 to 49 and power within 0.0 to 8.9. For i = 3
                    // and p = 2 they are 5 and 2.3.
                    energy.bind(2, static_cast<double>((i + p) % 50));
                    energy.bind(3, static_cast<double>((i * 7 + p) % 90) / 10.0);
                    // bind copies the text, so the temporary string need not last until exec().
                    energy.bind(4, "/usr/bin/process-" + std::to_string(p));
                    energy.bind(5, seconds);
                    bindCalendar(energy, 6, *c);
                    energy.exec();
                    energy.reset();
                }
            }
        }
        transaction.commit();
    }

    // The order of declaration is the order of construction: the directory, clock, queues,
    // defaults, center, usage reporter and preferences must exist before the history manager that
    // receives them.
    QTemporaryDir dir;
    ManualClock clock;
    QueueManager queues;
    UserDefaults defaults{QString()};
    NotificationCenter center;
    UsageReporter usage;
    PreferencesManager prefs;
    HistoryManager history;
};
