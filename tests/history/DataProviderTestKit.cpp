/*
 * Seeds the history tables with rows at chosen times and runs queries against them for the chart
 * provider tests. Each helper does its database work in a blocking call on the database queue, so
 * a row is stored by the time the helper returns. The calendar columns are worked out from the
 * same moment as the stored date, which keeps the two consistent. Work posted to the main queue
 * waits until deliverMain is called.
 */
#include "DataProviderTestKit.h"

#include <QCoreApplication>
#include <SQLiteCpp/SQLiteCpp.h>

namespace {

// Fills five placeholders in a row, from first to first + 4, so the INSERT must list year, month,
// day, hour and minute together and in this order.
void bindCalendar(SQLite::Statement& insert, int first, const QDateTime& at) {
    const auto c = HistoryManager::calendarComponents(at, QTimeZone("America/New_York"));
    insert.bind(first, static_cast<int64_t>(c->year));
    insert.bind(first + 1, static_cast<int64_t>(c->month));
    insert.bind(first + 2, static_cast<int64_t>(c->day));
    insert.bind(first + 3, static_cast<int64_t>(c->hour));
    insert.bind(first + 4, static_cast<int64_t>(c->minute));
}

} // namespace

// The history start is cleared after the store has started, so a start recorded on the way is
// replaced.
DataProviderTestKit::DataProviderTestKit() {
    kit.startHistory();
    setHistoryStart(std::nullopt);
}

// The callback looks up the connection each time it is called. It holds a pointer to this kit, so
// the kit must outlive the providers that use it.
DataProvider::Connection DataProviderTestKit::connection() {
    return [this] { return kit.history->connection(); };
}

void DataProviderTestKit::setHistoryStart(const std::optional<QDateTime>& start) {
    kit.defaults.set(HistoryManager::startHistoryDate, start ? HistoryQuery::storedDate(*start) : 0.0);
}

void DataProviderTestKit::addBatteryStatus(const QDateTime& at, double level, qint64 capacity,
                                           qint64 maxCapacity, qint64 cycles, qint64 state) {
    kit.queues.databaseSync([&] {
        SQLite::Statement insert(*kit.history->connection(),
                                 "INSERT INTO BatteryStatus (batteryLevelPercent, capacity, maxCapacity, "
                                 "chargeCycles, dateTime, year, month, day, hour, minute, stateOptions) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, level);
        insert.bind(2, static_cast<int64_t>(capacity));
        insert.bind(3, static_cast<int64_t>(maxCapacity));
        insert.bind(4, static_cast<int64_t>(cycles));
        insert.bind(5, HistoryQuery::storedDate(at));
        // Takes placeholders 6 to 10, which is why the state follows at 11.
        bindCalendar(insert, 6, at);
        insert.bind(11, static_cast<int64_t>(state));
        insert.exec();
    });
}

void DataProviderTestKit::addPowerHistory(const QDateTime& at, qint64 seconds, qint64 state) {
    kit.queues.databaseSync([&] {
        SQLite::Statement insert(
            *kit.history->connection(),
            "INSERT INTO PowerHistory (secondCount, dateTime, year, month, day, hour, minute, "
            "stateOptions) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, static_cast<int64_t>(seconds));
        insert.bind(2, HistoryQuery::storedDate(at));
        bindCalendar(insert, 3, at);
        insert.bind(8, static_cast<int64_t>(state));
        insert.exec();
    });
}

void DataProviderTestKit::addEnergy(const QDateTime& at, const QString& name, double cpu, double power,
                                    const std::optional<QString>& path) {
    kit.queues.databaseSync([&] {
        SQLite::Statement insert(
            *kit.history->connection(),
            "INSERT INTO EnergyHistory (processName, cpuPercent, power, path, dateTime, year, "
            "month, day, hour, minute) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, name.toStdString());
        insert.bind(2, cpu);
        insert.bind(3, power);
        // A missing path is stored as NULL, which bind with an index alone does, and not as an
        // empty text.
        if (path)
            insert.bind(4, path->toStdString());
        else
            insert.bind(4);
        insert.bind(5, HistoryQuery::storedDate(at));
        bindCalendar(insert, 6, at);
        insert.exec();
    });
}

Rows DataProviderTestKit::run(const HistoryQuery& query) {
    Rows rows;
    kit.queues.databaseSync([&] {
        SQLite::Statement statement(*kit.history->connection(), query.sql.toStdString());
        query.bind(statement);
        // The rows are read out here, while the statement is alive and still on the database
        // queue.
        rows = readRows(statement);
    });
    return rows;
}

void DataProviderTestKit::deliverMain() {
    // The empty block waits for database work queued earlier, so what that work posted to the main
    // queue is there when the events are processed.
    kit.queues.databaseSync([] {});
    QCoreApplication::processEvents();
}
