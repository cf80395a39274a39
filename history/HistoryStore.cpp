#include "history/HistoryStore.h"

#include "foundation/AtomicFile.h"
#include "foundation/BoundedFileReader.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "foundation/UnreadableFile.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

struct Column {
    const char* name;
    const char* type;
    bool nullable = false;
};

struct Table {
    const char* name;
    std::vector<Column> columns;
    // Queries compare and group on this column.
    const char* indexed = nullptr;
};

// A history table's own columns around its date: the REAL date and the date's calendar fields
// in the clock's zone, which every history table keeps in this order.
std::vector<Column> withDate(std::initializer_list<Column> before, std::initializer_list<Column> after = {}) {
    std::vector<Column> columns(before);
    columns.push_back({"dateTime", "REAL"});
    for (const char* field : {"year", "month", "day", "hour", "minute"})
        columns.push_back({field, "INTEGER"});
    columns.insert(columns.end(), after);
    return columns;
}

// Dates are REAL seconds since 1970, so that they compare in time order in SQL; booleans are
// INTEGER 0 or 1.
const std::vector<Table>& schema() {
    static const std::vector<Table> tables = {
        {"ExcludedApps", {{"appName", "TEXT"}, {"appUrl", "TEXT"}, {"bundleIdentifier", "TEXT"}}},
        {"AverageTimePerCharge",
         {{"averageTime", "INTEGER"}, {"recordTimestamp", "REAL"}},
         "recordTimestamp"},
        {"BatteryStatus",
         withDate({{"batteryLevelPercent", "REAL"},
                   {"capacity", "INTEGER"},
                   {"maxCapacity", "INTEGER"},
                   {"chargeCycles", "INTEGER"}},
                  {{"stateOptions", "INTEGER"}}),
         "dateTime"},
        {"PowerHistory", withDate({{"secondCount", "INTEGER"}}, {{"stateOptions", "INTEGER"}}), "dateTime"},
        {"EnergyHistory",
         withDate(
             {{"processName", "TEXT"}, {"cpuPercent", "REAL"}, {"power", "REAL"}, {"path", "TEXT", true}}),
         "dateTime"},
        {"QuitApps",
         {{"appName", "TEXT"},
          {"appUrl", "TEXT"},
          {"bundleIdentifier", "TEXT"},
          {"quitMinutes", "INTEGER"},
          {"powerStateForAction", "INTEGER"},
          {"isRelaunch", "INTEGER"},
          {"appAction", "INTEGER"}}},
    };
    return tables;
}

// Covering indexes of the chart queries. A year chart groups a year of battery readings by month:
// with this index it reads one month after the other from the index alone, with no sort and no
// table lookups.
const std::vector<std::pair<std::string_view, const char*>>& chartIndexes() {
    static const std::vector<std::pair<std::string_view, const char*>> indexes = {
        {"BatteryStatus",
         "CREATE INDEX IF NOT EXISTS \"BatteryStatus_month_dateTime\" ON \"BatteryStatus\" (\"month\", "
         "\"dateTime\", \"batteryLevelPercent\", \"capacity\", \"maxCapacity\", \"chargeCycles\", \"year\", "
         "\"day\", \"hour\", \"minute\", \"stateOptions\")"},
    };
    return indexes;
}

void createTable(SQLite::Database& db, const Table& table) {
    std::string sql = std::string("CREATE TABLE IF NOT EXISTS \"") + table.name + "\" (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const Column& c = table.columns[i];
        sql += std::string(i ? ", " : "") + "\"" + c.name + "\" " + c.type + (c.nullable ? "" : " NOT NULL");
    }
    sql += ")";
    db.exec(sql);
    if (table.indexed)
        db.exec(std::string("CREATE INDEX IF NOT EXISTS \"") + table.name + "_" + table.indexed + "\" ON \"" +
                table.name + "\" (\"" + table.indexed + "\")");
    for (const auto& [name, sql] : chartIndexes())
        if (name == table.name)
            db.exec(sql);
}

// The version file is only a record: the schema itself says what exists. A version below the
// current one, or one that is missing or not a number, is brought up to date; a newer or equal
// one is left as it is.
bool versionNeedsWrite(const QString& versionPath) {
    // Read without waiting: a FIFO or a folder in its place must not hold the database queue.
    const BoundedFileReader::Result file = BoundedFileReader::read(versionPath, 256);
    if (file.status == BoundedFileReader::Status::Missing)
        return true;
    if (!file.ok())
        throw std::runtime_error("Cannot read " + file.message.toStdString());
    bool ok = false;
    const int version = QString::fromUtf8(file.data).trimmed().toInt(&ok);
    return !ok || version < QByteArray(HistoryStore::currentVersion).toInt();
}

void writeVersionFile(const QString& path) {
    if (auto failure = AtomicFile::write(path, QByteArray(HistoryStore::currentVersion)))
        throw std::system_error(failure->error, std::generic_category(), failure->message.toStdString());
}

bool isUnreadableDatabase(const SQLite::Exception& e) {
    const int primary = e.getErrorCode() & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace

HistoryStore::HistoryStore(Clock& clock, UserDefaults& defaults, UsageReporter& usage)
    : m_clock(clock)
    , m_defaults(defaults)
    , m_usage(usage) {}

HistoryStore::~HistoryStore() = default;

void HistoryStore::close() {
    m_db.reset();
}

void HistoryStore::open(const QString& dataLocation) {
    m_db.reset();
    const QString folder = QDir(dataLocation).filePath(folderName);
    if (!QDir().mkpath(folder))
        qCWarning(lcHistory).noquote() << "Cannot create the folder " + folder;
    const QString databasePath = QDir(folder).filePath(databaseFileName);
    const QString versionPath = QDir(folder).filePath(versionFileName);
    try {
        openFiles(databasePath, versionPath);
        return;
    } catch (const SQLite::Exception& e) {
        m_db.reset();
        // Only a file that is no database at all is replaced; anything that may pass (busy, no
        // space, no permission) leaves the history as it is.
        const bool replaceable = isUnreadableDatabase(e);
        reportOpenFailure(QString::fromUtf8(e.what()), !replaceable);
        if (!replaceable || !moveAside(databasePath)) {
            if (replaceable)
                reportOpenFailure(QStringLiteral("the unreadable database could not be moved aside"), true);
            return;
        }
    } catch (const std::exception& e) {
        m_db.reset();
        reportOpenFailure(QString::fromUtf8(e.what()), true);
        return;
    }
    try {
        openFiles(databasePath, versionPath);
    } catch (const std::exception& e) {
        m_db.reset();
        reportOpenFailure(QString::fromUtf8(e.what()), true);
    }
}

void HistoryStore::openFiles(const QString& databasePath, const QString& versionPath) {
    const QFileInfo info(databasePath);
    const bool isNewStore = !info.exists() || (info.isFile() && info.size() == 0);
    m_db = std::make_unique<SQLite::Database>(databasePath.toStdString(),
                                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The first statement is also the one that finds out whether the file is a database.
    m_db->execAndGet("PRAGMA journal_mode = WAL");
    m_db->exec("PRAGMA synchronous = FULL");
    createTables(false);
    if (isNewStore) {
        m_defaults.set(startHistoryDate, m_clock.nowSeconds());
        m_defaults.synchronize();
    }
    if (versionNeedsWrite(versionPath))
        writeVersionFile(versionPath);
}

void HistoryStore::createTables(bool settingsOnly) {
    if (!m_db)
        return;
    SQLite::Transaction transaction(*m_db);
    for (const Table& table : schema()) {
        const bool isSettingsTable = std::string_view(table.name) == "ExcludedApps" ||
                                     std::string_view(table.name) == "AverageTimePerCharge";
        if (!settingsOnly || isSettingsTable)
            createTable(*m_db, table);
    }
    transaction.commit();
}

bool HistoryStore::moveAside(const QString& databasePath) {
    const QString aside =
        UnreadableFile::asidePath(databasePath, m_clock.now(), [](const QString& candidate) {
            return QFileInfo::exists(candidate) || QFileInfo::exists(candidate + "-wal");
        });
    // The journal files go first: a new database must never meet the old one's write-ahead log.
    std::vector<std::pair<QString, QString>> moved;
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QString()}) {
        const QString from = databasePath + suffix;
        if (suffix.size() && !QFileInfo::exists(from))
            continue;
        if (!QFile::rename(from, aside + suffix)) {
            qCWarning(lcHistory).noquote() << "Cannot move " + from + " aside";
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                QFile::rename(it->second, it->first);
            return false;
        }
        moved.emplace_back(from, aside + suffix);
    }
    qCInfo(lcHistory).noquote() << "Moved the unreadable history database aside to " + aside;
    tell(QStringLiteral("The history database could not be read. It was kept as %1 and a new one was "
                        "started.")
             .arg(aside));
    return true;
}

void HistoryStore::reportOpenFailure(const QString& description, bool historyOff) {
    qCWarning(lcHistory).noquote() << description;
    m_usage.trackError("1", description);
    // A failure that moving the file aside mends is only logged.
    if (historyOff)
        tell(QStringLiteral("History is off until Korvalen starts again: %1").arg(description));
}

void HistoryStore::reportWriteFailure(const QString& description) {
    {
        std::lock_guard lock(m_problemMutex);
        if (m_writeFailureTold) {
            qCWarning(lcHistory).noquote() << "A write failed:" << description;
            return;
        }
        m_writeFailureTold = true;
    }
    tell(QStringLiteral("History could not be saved: %1").arg(description));
}

void HistoryStore::tell(const QString& message) {
    qCWarning(lcHistory).noquote() << message;
    m_problems.tell(message);
}

void HistoryStore::setProblemHandler(ProblemHandler handler) {
    m_problems.setHandler(std::move(handler));
}
