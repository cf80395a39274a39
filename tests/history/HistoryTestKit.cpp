/*
 * Builds the store's collaborators around a manual clock, drives them from the test and reads the
 * results back. Readings go in through the simulated power source and the battery service,
 * processing main-loop events and waiting on the database queue move the work along, and rows come
 * back over a fresh read-only connection.
 */
#include "HistoryTestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <SQLiteCpp/SQLiteCpp.h>

// 15:00 UTC is 10:00 in New York in January. Members are built in the order the header declares
// them, so each one handed to another here must be declared before it.
HistoryTestKit::HistoryTestKit()
    : clock(QDateTime(QDate(2024, 1, 15), QTime(15, 0), QTimeZone::utc()), QTimeZone("America/New_York"))
    , queues(&clock)
    , prefs(defaults, center)
    , battery(power, prefs, center, clock, queues) {
    usage.setAllowed([] { return true; });
}

// Ends the store first, while the queues still exist, so that events it leaves behind can still be
// delivered.
HistoryTestKit::~HistoryTestKit() {
    history.reset();
    QCoreApplication::processEvents();
}

QString HistoryTestKit::folder() const {
    return QDir(dir.path()).filePath(HistoryManager::folderName);
}

QString HistoryTestKit::databasePath() const {
    return QDir(folder()).filePath(HistoryManager::databaseFileName);
}

// The old store is destroyed before the new one is built; plain assignment would have both alive
// at once. References returned earlier dangle afterwards.
HistoryManager& HistoryTestKit::makeHistory(bool withBattery) {
    history.reset();
    history = std::make_unique<HistoryManager>(queues, clock, defaults, center, usage, prefs,
                                               withBattery ? &battery : nullptr, dir.path());
    return *history;
}

HistoryManager& HistoryTestKit::startHistory() {
    makeHistory();
    history->start();
    return *history;
}

void HistoryTestKit::setHistoryLogging(bool on) {
    prefs.setValue("isEnableHistoryLogging", on);
}

void HistoryTestKit::reading(double percent, bool externalPower, bool charging) {
    power.setReading(SimPowerSourceService::laptopReading(percent, externalPower, charging));
    battery.readPowerSources();
    QCoreApplication::processEvents();
}

// Main-loop events come first because they may queue database work, which the empty databaseSync
// then waits for.
void HistoryTestKit::drain() {
    QCoreApplication::processEvents();
    queues.databaseSync([] {});
}

QStringList HistoryTestKit::errorCodes() const {
    QStringList codes;
    for (const UsageReporter::Event& e : usage.recordedEvents())
        if (e.name == "Error")
            codes << e.properties.value("Error").toString();
    return codes;
}

Rows readRows(SQLite::Statement& statement) {
    Rows rows;
    while (statement.executeStep()) {
        std::vector<QVariant> row;
        for (int i = 0; i < statement.getColumnCount(); ++i) {
            const SQLite::Column c = statement.getColumn(i);
            if (c.isNull())
                row.emplace_back();
            else if (c.isInteger())
                row.emplace_back(static_cast<qlonglong>(c.getInt64()));
            else if (c.isFloat())
                row.emplace_back(c.getDouble());
            else
                row.emplace_back(QString::fromStdString(c.getString()));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

Rows HistoryTestKit::query(const QString& sql) const {
    SQLite::Database db(databasePath().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement statement(db, sql.toStdString());
    return readRows(statement);
}

qint64 HistoryTestKit::count(const QString& table) const {
    return query("SELECT count(*) FROM \"" + table + "\"").at(0).at(0).toLongLong();
}

QDateTime newYork(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone("America/New_York"));
}
