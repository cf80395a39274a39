#include "history/HistoryManager.h"

#include "app/BatteryService.h"
#include "app/EnergyService.h"
#include "app/PreferencesManager.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <SQLiteCpp/SQLiteCpp.h>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* batteryDidUpdate = "BatteryServiceDidUpdate";
constexpr qint64 hourMs = 3600 * 1000;

void printLine(const QString& text) {
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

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

double toSeconds(const QDateTime& moment) {
    return static_cast<double>(moment.toMSecsSinceEpoch()) / 1000.0;
}

// Binds a row's date and its calendar fields to the parameters from `first` on, in the order of
// withDate.
template <typename Calendar>
void bindDate(SQLite::Statement& insert, int first, const QDateTime& date, const Calendar& c) {
    insert.bind(first, toSeconds(date));
    insert.bind(first + 1, static_cast<int64_t>(c.year));
    insert.bind(first + 2, static_cast<int64_t>(c.month));
    insert.bind(first + 3, static_cast<int64_t>(c.day));
    insert.bind(first + 4, static_cast<int64_t>(c.hour));
    insert.bind(first + 5, static_cast<int64_t>(c.minute));
}

qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Written beside the target, flushed to disk, then renamed over it, so that the file is always
// either the old or the new text.
void writeFileAtomically(const QString& path, const QByteArray& data) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "Cannot write " + temp.toStdString());
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temp.constData());
            throw std::system_error(error, std::generic_category(), "Cannot write " + temp.toStdString());
        }
        written += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        throw std::system_error(error, std::generic_category(), "Cannot flush " + temp.toStdString());
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        throw std::system_error(error, std::generic_category(), "Cannot replace " + target.toStdString());
    }
    // The rename itself is durable only once the folder is.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// The version file is only a record: the schema itself says what exists. A version below the
// current one, or one that is missing or not a number, is brought up to date; a newer or equal
// one is left as it is.
bool versionNeedsWrite(const QString& versionPath) {
    QFile file(versionPath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read " + versionPath.toStdString() + ": " +
                                 file.errorString().toStdString());
    bool ok = false;
    const int version = QString::fromUtf8(file.readAll()).trimmed().toInt(&ok);
    return !ok || version < QByteArray(HistoryManager::currentVersion).toInt();
}

bool isUnreadableDatabase(const SQLite::Exception& e) {
    const int primary = e.getErrorCode() & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace

namespace {
std::atomic<HistoryManager*> installedHistory{nullptr};
}

void HistoryManager::setShared(HistoryManager* history) {
    installedHistory.store(history);
}

HistoryManager& HistoryManager::shared() {
    if (HistoryManager* installed = installedHistory.load())
        return *installed;
    static HistoryManager* instance = new HistoryManager(
        QueueManager::shared(), Clock::shared(), UserDefaults::standard(),
        NotificationCenter::defaultCenter(), UsageReporter::shared(), PreferencesManager::shared(),
        BatteryService::shared(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    static const bool wired = (instance->setEnergyService(&EnergyService::shared()), true);
    (void)wired;
    return *instance;
}

HistoryManager::HistoryManager(QueueManager& queues, Clock& clock, UserDefaults& defaults,
                               NotificationCenter& center, UsageReporter& usage,
                               PreferencesManager& preferences, BatteryService* battery, QString dataLocation)
    : m_queues(queues)
    , m_clock(clock)
    , m_defaults(defaults)
    , m_center(center)
    , m_usage(usage)
    , m_preferences(preferences)
    , m_battery(battery)
    , m_dataLocation(std::move(dataLocation))
    , m_powerStopwatch(clock, [this] { return currentPercent(); }) {}

HistoryManager::~HistoryManager() {
    m_center.removeObserver(this);
    m_preferences.removeObservers(this);
    // Queued writes refer to this object and its connection.
    m_queues.databaseSync([this] { m_db.reset(); });
}

// MARK: - Opening

void HistoryManager::start() {
    if (m_started)
        return;
    m_started = true;
    if (m_dataLocation.isEmpty())
        return;
    m_queues.databaseSync([this] { openDatabase(m_dataLocation); });
    applyLoggingSettings();
    m_preferences.addKeyPathObserver(this, "pref.isEnableHistoryLogging", [this] { applyLoggingSettings(); });
    m_preferences.addKeyPathObserver(this, "pref.isEnableBatteryUsageLogging",
                                     [this] { applyLoggingSettings(); });
}

// A change of either logging setting applies both; energy logging joins the history logging here.
void HistoryManager::applyLoggingSettings() {
    applyHistoryLoggingSetting();
    applyBatteryUsageLoggingSetting();
}

void HistoryManager::openDatabase(const QString& dataLocation) {
    m_db.reset();
    const QString folder = QDir(dataLocation).filePath(folderName);
    if (!QDir().mkpath(folder))
        printLine("Cannot create the folder " + folder);
    const QString databasePath = QDir(folder).filePath(databaseFileName);
    const QString versionPath = QDir(folder).filePath(versionFileName);
    try {
        openStore(databasePath, versionPath);
        return;
    } catch (const SQLite::Exception& e) {
        m_db.reset();
        reportOpenFailure(QString::fromUtf8(e.what()));
        // Only a file that is no database at all is replaced; anything that may pass (busy, no
        // space, no permission) leaves the history as it is.
        if (!isUnreadableDatabase(e) || !moveAside(databasePath))
            return;
    } catch (const std::exception& e) {
        m_db.reset();
        reportOpenFailure(QString::fromUtf8(e.what()));
        return;
    }
    try {
        openStore(databasePath, versionPath);
    } catch (const std::exception& e) {
        m_db.reset();
        reportOpenFailure(QString::fromUtf8(e.what()));
    }
}

void HistoryManager::openStore(const QString& databasePath, const QString& versionPath) {
    const QFileInfo info(databasePath);
    const bool isNewStore = !info.exists() || (info.isFile() && info.size() == 0);
    m_db = std::make_unique<SQLite::Database>(databasePath.toStdString(),
                                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The first statement is also the one that finds out whether the file is a database.
    m_db->execAndGet("PRAGMA journal_mode = WAL");
    m_db->exec("PRAGMA synchronous = FULL");
    createTables();
    if (isNewStore) {
        m_defaults.set(startHistoryDate, m_clock.nowSeconds());
        m_defaults.synchronize();
    }
    if (versionNeedsWrite(versionPath))
        writeFileAtomically(versionPath, QByteArray(currentVersion));
}

void HistoryManager::createTables() {
    createTablesInTransaction(false);
}

void HistoryManager::createSettingsTables() {
    createTablesInTransaction(true);
}

void HistoryManager::createTablesInTransaction(bool settingsOnly) {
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

bool HistoryManager::moveAside(const QString& databasePath) {
    const QString stamp = m_clock.now().toUTC().toString("yyyyMMdd-HHmmss");
    QString aside = databasePath + ".unreadable-" + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + "-wal"); ++n)
        aside = databasePath + ".unreadable-" + stamp + "-" + QString::number(n);
    // The journal files go first: a new database must never meet the old one's write-ahead log.
    std::vector<std::pair<QString, QString>> moved;
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QString()}) {
        const QString from = databasePath + suffix;
        if (suffix.size() && !QFileInfo::exists(from))
            continue;
        if (!QFile::rename(from, aside + suffix)) {
            printLine("Cannot move " + from + " aside");
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                QFile::rename(it->second, it->first);
            return false;
        }
        moved.emplace_back(from, aside + suffix);
    }
    printLine("Moved the unreadable history database aside to " + aside);
    return true;
}

void HistoryManager::reportOpenFailure(const QString& description) {
    printLine(description);
    m_usage.trackError("1", description);
}

// MARK: - Power state

std::optional<double> HistoryManager::currentPercent() const {
    if (!m_battery)
        return std::nullopt;
    return m_battery->batteryLevelPercent();
}

std::optional<HistoryManager::PowerState> HistoryManager::currentPowerState() const {
    if (!m_battery)
        return std::nullopt;
    const std::optional<bool> charging = m_battery->isCharging();
    const std::optional<bool> full = m_battery->isFullyCharged();
    const std::optional<bool> external = m_battery->isExternalChargeCapable();
    if (!charging || !full || !external)
        return std::nullopt;
    return PowerState{*charging, *full, *external};
}

void HistoryManager::restartStopwatch(const PowerState& state) {
    m_powerStopwatch.start(state.options());
    m_isCurrentCharging = state.isCharging;
    m_isCurrentFully = state.isFullyCharged;
    m_isCurrentExternalChargeCapable = state.isExternalChargeCapable;
}

void HistoryManager::applyHistoryLoggingSetting() {
    const bool enabled = m_preferences.isEnableHistoryLogging();
    if (enabled == m_isEnableHistoryLogging)
        return;
    m_isEnableHistoryLogging = enabled;
    if (enabled) {
        if (const std::optional<PowerState> state = currentPowerState()) {
            flushStopwatch();
            restartStopwatch(*state);
        }
        m_center.addObserver(this, batteryDidUpdate, [this](const Notification&) { updateHistoryData(); });
    } else {
        flushStopwatch();
        m_powerStopwatch.clear();
        m_center.removeObserver(this, batteryDidUpdate);
    }
}

void HistoryManager::updateHistoryData() {
    powerSourceDidChange();
}

void HistoryManager::powerSourceDidChange() {
    const QDateTime readingTime = m_clock.now();
    const std::optional<PowerState> state = currentPowerState();
    if (!state)
        return;
    // A stopwatch that is not running yet starts with the first reading, even when the reading
    // matches the flags the store was created with.
    if (!m_powerStopwatch.isRunning() || state->isCharging != m_isCurrentCharging ||
        state->isFullyCharged != m_isCurrentFully ||
        state->isExternalChargeCapable != m_isCurrentExternalChargeCapable) {
        flushStopwatch();
        restartStopwatch(*state);
    }
    logBatteryStatus(readingTime, state->options());
}

void HistoryManager::updatePowerState() {
    if (const std::optional<PowerState> state = currentPowerState()) {
        flushStopwatch();
        restartStopwatch(*state);
    }
}

void HistoryManager::flushStopwatch() {
    queuePowerInterval(false);
}

void HistoryManager::flushStopwatchSync() {
    queuePowerInterval(true);
}

void HistoryManager::queuePowerInterval(bool wait) {
    const QDateTime end = m_clock.now();
    const std::optional<PowerStopwatchValue> value = m_powerStopwatch.valueAt(end);
    DispatchWork work;
    if (value && value->seconds > 0)
        work = [this, value = *value, end] { writePowerInterval(value, end); };
    if (!wait) {
        if (work)
            m_queues.databaseAsync(std::move(work));
        return;
    }
    // Waiting also drains the writes queued before, so that nothing is pending at sleep or quit.
    m_queues.databaseSync(work ? std::move(work) : DispatchWork([] {}));
}

// MARK: - Rows

void HistoryManager::logBatteryStatus(const QDateTime& time, StateOptions state) {
    if (!m_battery)
        return;
    const std::optional<double> level = m_battery->batteryLevelPercent();
    const std::optional<qint64> capacity = m_battery->currentCapacity();
    const std::optional<qint64> maxCapacity = m_battery->maxCapacity();
    const std::optional<qint64> cycles = m_battery->cycleCount();
    if (!level || !capacity || !maxCapacity || !cycles || !std::isfinite(*level))
        return;
    const QTimeZone zone = m_clock.timeZone();
    m_queues.databaseAsync([this, time, zone, state, level = *level, capacity = *capacity,
                            maxCapacity = *maxCapacity, cycles = *cycles] {
        const std::optional<CalendarComponents> c = calendarComponents(time, zone);
        if (!c || !m_db)
            return;
        try {
            SQLite::Statement insert(*m_db,
                                     "INSERT INTO \"BatteryStatus\" (\"batteryLevelPercent\", \"capacity\", "
                                     "\"maxCapacity\", \"chargeCycles\", \"dateTime\", \"year\", \"month\", "
                                     "\"day\", \"hour\", \"minute\", \"stateOptions\") "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, level);
            insert.bind(2, static_cast<int64_t>(capacity));
            insert.bind(3, static_cast<int64_t>(maxCapacity));
            insert.bind(4, static_cast<int64_t>(cycles));
            bindDate(insert, 5, time, *c);
            insert.bind(11, static_cast<int64_t>(state.rawValue()));
            insert.exec();
        } catch (const std::exception&) {
            // A lost status row is not worth a report; the next reading writes another.
        }
    });
}

void HistoryManager::writePowerInterval(const PowerStopwatchValue& value, const QDateTime& end) {
    if (!value.startDate.isValid())
        return;
    const std::vector<PowerHistory> rows = powerHistoryRows(value, end, m_clock.timeZone());
    if (!m_db)
        return;
    const qint64 average = value.averageSecPercent;
    const bool recordsAverage =
        value.stateOptions.isEmpty() && average >= 1 &&
        (m_averageSecPercentLastUpdate == 0 || average < 10 * m_averageSecPercentLastUpdate);
    try {
        SQLite::Transaction transaction(*m_db);
        if (recordsAverage) {
            SQLite::Statement insert(
                *m_db,
                "INSERT INTO \"AverageTimePerCharge\" (\"averageTime\", \"recordTimestamp\") VALUES (?, ?)");
            insert.bind(1, static_cast<int64_t>(average));
            insert.bind(2, toSeconds(value.startDate));
            insert.exec();
        }
        SQLite::Statement insert(*m_db,
                                 "INSERT INTO \"PowerHistory\" (\"secondCount\", \"dateTime\", \"year\", "
                                 "\"month\", \"day\", \"hour\", \"minute\", \"stateOptions\") "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const PowerHistory& row : rows) {
            insert.reset();
            insert.bind(1, static_cast<int64_t>(row.secondCount));
            bindDate(insert, 2, row.dateTime, row);
            insert.bind(8, static_cast<int64_t>(row.stateOptions.rawValue()));
            insert.exec();
        }
        transaction.commit();
        // Only a stored figure becomes the guard's reference.
        if (recordsAverage)
            m_averageSecPercentLastUpdate = average;
    } catch (const std::exception& e) {
        printLine(QString("Writing the power interval failed: ") + e.what());
    }
}

std::optional<HistoryManager::CalendarComponents> HistoryManager::calendarComponents(const QDateTime& moment,
                                                                                     const QTimeZone& zone) {
    if (!moment.isValid() || !zone.isValid())
        return std::nullopt;
    const QDateTime local = moment.toTimeZone(zone);
    if (!local.isValid())
        return std::nullopt;
    const QDate date = local.date();
    const QTime time = local.time();
    return CalendarComponents{date.year(), date.month(), date.day(), time.hour(), time.minute()};
}

std::vector<PowerHistory> HistoryManager::powerHistoryRows(const PowerStopwatchValue& value,
                                                           const QDateTime& end, const QTimeZone& zone) {
    std::vector<PowerHistory> rows;
    if (!value.startDate.isValid() || !end.isValid() || !zone.isValid())
        return rows;
    const qint64 startMs = value.startDate.toMSecsSinceEpoch();
    const qint64 endMs = end.toMSecsSinceEpoch();
    for (qint64 pieceStart = startMs; pieceStart < endMs;) {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(pieceStart, QTimeZone::utc());
        const std::optional<CalendarComponents> c = calendarComponents(start, zone);
        if (!c)
            break;
        // The clock hour that holds this instant, at the offset in force there.
        const qint64 offsetMs = static_cast<qint64>(zone.offsetFromUtc(start)) * 1000;
        const qint64 hourStart = floorDiv(pieceStart + offsetMs, hourMs) * hourMs - offsetMs;
        const qint64 pieceEnd = std::min(hourStart + hourMs, endMs);
        PowerHistory row;
        // Counted from the interval's start, so that the whole seconds of the pieces add up.
        row.secondCount = (pieceEnd - startMs) / 1000 - (pieceStart - startMs) / 1000;
        row.dateTime = start;
        row.year = c->year;
        row.month = c->month;
        row.day = c->day;
        row.hour = c->hour;
        row.minute = c->minute;
        row.stateOptions = value.stateOptions;
        rows.push_back(row);
        pieceStart = pieceEnd;
    }
    return rows;
}

// MARK: - Energy logging

void HistoryManager::setEnergyService(EnergyService* sampler) {
    m_sampler = sampler;
}

void HistoryManager::applyBatteryUsageLoggingSetting() {
    const bool enabled = m_preferences.isEnableBatteryUsageLogging();
    if (enabled == m_isEnableBatteryUsageLogging)
        return;
    m_isEnableBatteryUsageLogging = enabled;
    const QString statisticsDidUpdate =
        QString::fromLatin1(EnergyService::statisticsDataDidUpdateNotification);
    if (enabled) {
        m_center.addObserver(this, statisticsDidUpdate, [this](const Notification&) { updateEnergyData(); });
        if (!m_sampler)
            return;
        if (m_sampler->statisticsTimer)
            m_sampler->statisticsTimer->invalidate();
        m_sampler->statisticsTimer.reset();
        std::shared_ptr<Timer> timer = m_clock.scheduleTimer(EnergyService::defaultTimeInterval, true,
                                                             m_sampler->timerAction(), QVariant(true));
        // The first sample starts now rather than a whole interval later.
        m_sampler->updateDataWithTimer(*timer);
        m_sampler->statisticsTimer = std::move(timer);
    } else {
        if (m_sampler && m_sampler->statisticsTimer) {
            m_sampler->statisticsTimer->invalidate();
            m_sampler->statisticsTimer.reset();
        }
        m_center.removeObserver(this, statisticsDidUpdate);
    }
}

void HistoryManager::updateEnergyData() {
    logEnergyUsage();
}

void HistoryManager::logEnergyUsage() {
    // Battery usage is what was used on battery: a sample taken on mains, or while the power
    // source is not known, is not logged.
    if (!m_sampler || !m_battery)
        return;
    const std::optional<bool> external = m_battery->isExternalChargeCapable();
    if (!external || *external)
        return;
    const QDateTime time = m_clock.now();
    const QTimeZone zone = m_clock.timeZone();
    m_queues.databaseAsync(
        [this, time, zone, items = m_sampler->runningApplications()] { writeEnergyRows(time, zone, items); });
}

void HistoryManager::writeEnergyRows(const QDateTime& time, const QTimeZone& zone,
                                     const QList<ApplicationItem>& items) {
    const std::optional<CalendarComponents> c = calendarComponents(time, zone);
    if (!c)
        return;
    QList<ApplicationItem> kept;
    for (const ApplicationItem& item : items) {
        if (item.power > 0 || item.cpu > 0)
            kept.append(item);
    }
    if (!m_db || kept.isEmpty())
        return;
    try {
        SQLite::Transaction transaction(*m_db);
        SQLite::Statement insert(
            *m_db, "INSERT INTO \"EnergyHistory\" (\"processName\", \"cpuPercent\", \"power\", "
                   "\"path\", \"dateTime\", \"year\", \"month\", \"day\", \"hour\", \"minute\") "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const ApplicationItem& item : kept) {
            insert.reset();
            insert.clearBindings();
            insert.bind(1, item.name.toStdString());
            insert.bind(2, item.cpu);
            insert.bind(3, item.power);
            if (item.application && item.application->bundleURL().isLocalFile())
                insert.bind(4, item.application->bundleURL().toLocalFile().toStdString());
            else
                insert.bind(4);
            bindDate(insert, 5, time, *c);
            insert.exec();
        }
        transaction.commit();
    } catch (const std::exception& e) {
        printLine(QString("Writing the energy rows failed: ") + e.what());
    }
}

// MARK: - Stored lists and maintenance

namespace {

// A URL from stored text, as strict as a URL parser that refuses what is not a URL.
std::optional<QUrl> urlFromStoredText(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

std::string absoluteString(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded).toStdString();
}

QString columnText(SQLite::Statement& statement, int index) {
    return QString::fromStdString(statement.getColumn(index).getString());
}

// Writes a stored list over the old one in one transaction: refused without a store or before
// the list was loaded, and false when a statement fails.
template <typename Record, typename Bind>
bool replaceList(SQLite::Database* db, bool loaded, const char* deleteAll, const char* insertOne,
                 const QList<Record>& records, Bind bind) {
    if (!db || !loaded) {
        printLine("error");
        return false;
    }
    try {
        SQLite::Transaction transaction(*db);
        db->exec(deleteAll);
        SQLite::Statement insert(*db, insertOne);
        for (const Record& record : records) {
            insert.reset();
            bind(insert, record);
            insert.exec();
        }
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        printLine(QString("error: ") + e.what());
        return false;
    }
}

} // namespace

bool HistoryManager::saveQuitApps(const QList<QuitAppRecord>& apps) {
    return replaceList(m_db.get(), m_quitAppsLoaded, "DELETE FROM \"QuitApps\"",
                       "INSERT INTO \"QuitApps\" (\"appName\", \"appUrl\", \"bundleIdentifier\", "
                       "\"quitMinutes\", \"powerStateForAction\", \"isRelaunch\", \"appAction\") "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)",
                       apps, [](SQLite::Statement& insert, const QuitAppRecord& app) {
                           insert.bind(1, app.appName.toStdString());
                           insert.bind(2, absoluteString(app.appUrl));
                           insert.bind(3, app.appBundleIdentifier.toStdString());
                           insert.bind(4, static_cast<int64_t>(app.appQuitMinutes));
                           insert.bind(5, app.appPowerStateForAction);
                           insert.bind(6, app.appIsRelaunch ? 1 : 0);
                           insert.bind(7, app.appAction);
                       });
}

bool HistoryManager::saveExcludedApps(const QList<ExcludedAppRecord>& apps) {
    return replaceList(
        m_db.get(), m_excludedAppsLoaded, "DELETE FROM \"ExcludedApps\"",
        "INSERT INTO \"ExcludedApps\" (\"appName\", \"appUrl\", \"bundleIdentifier\") VALUES (?, ?, ?)", apps,
        [](SQLite::Statement& insert, const ExcludedAppRecord& app) {
            insert.bind(1, app.appName.toStdString());
            insert.bind(2, absoluteString(app.appUrl));
            insert.bind(3, app.appBundleIdentifier.toStdString());
        });
}

bool HistoryManager::deleteAllQuitApps() {
    return saveQuitApps({});
}

bool HistoryManager::deleteAllExcludedApps() {
    return saveExcludedApps({});
}

std::optional<QList<QuitAppRecord>> HistoryManager::fetchQuitApps() {
    if (!m_db)
        return std::nullopt;
    QList<QuitAppRecord> apps;
    try {
        SQLite::Statement select(
            *m_db, "SELECT \"appName\", \"appUrl\", \"bundleIdentifier\", \"appAction\", "
                   "\"quitMinutes\", \"powerStateForAction\", \"isRelaunch\" FROM \"QuitApps\"");
        while (select.executeStep()) {
            const QString urlText = columnText(select, 1);
            const std::optional<QUrl> url = urlFromStoredText(urlText);
            if (!url) {
                m_usage.trackError("5", "Invalid url from string: " + urlText);
                continue;
            }
            const int64_t action = select.getColumn(3).getInt64();
            const int64_t powerState = select.getColumn(5).getInt64();
            if (action < 0 || action > 2 || powerState < 0 || powerState > 2)
                continue;
            const bool known = std::any_of(apps.cbegin(), apps.cend(),
                                           [&](const QuitAppRecord& app) { return app.appUrl == *url; });
            if (known)
                continue;
            apps.append({columnText(select, 0), *url, columnText(select, 2), select.getColumn(4).getInt64(),
                         int(powerState), select.getColumn(6).getInt64() != 0, int(action)});
        }
    } catch (const std::exception& e) {
        m_usage.trackError("6", QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    m_quitAppsLoaded = true;
    return apps;
}

std::optional<QList<ExcludedAppRecord>> HistoryManager::fetchExcludedApps() {
    if (!m_db)
        return std::nullopt;
    QList<ExcludedAppRecord> apps;
    try {
        SQLite::Statement select(
            *m_db, "SELECT \"appName\", \"appUrl\", \"bundleIdentifier\" FROM \"ExcludedApps\"");
        while (select.executeStep()) {
            const QString urlText = columnText(select, 1);
            const std::optional<QUrl> url = urlFromStoredText(urlText);
            if (!url) {
                m_usage.trackError("8", "Invalid url from string: " + urlText);
                continue;
            }
            const bool known = std::any_of(apps.cbegin(), apps.cend(),
                                           [&](const ExcludedAppRecord& app) { return app.appUrl == *url; });
            if (!known)
                apps.append({columnText(select, 0), *url, columnText(select, 2)});
        }
    } catch (const std::exception& e) {
        m_usage.trackError("7", QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    m_excludedAppsLoaded = true;
    return apps;
}

BatteryService::AverageTimeReply HistoryManager::averageTimePerChargeReply() {
    if (!m_db)
        return {};
    const QDateTime now = m_clock.now();
    // Seven calendar days back in the user's zone (a daylight-saving change keeps the clock time).
    QDateTime from = now.toTimeZone(m_clock.timeZone()).addDays(-7);
    if (!from.isValid())
        from = now;
    std::optional<double> average;
    try {
        SQLite::Statement select(*m_db, "SELECT avg(\"averageTime\") FROM \"AverageTimePerCharge\" "
                                        "WHERE \"recordTimestamp\" >= ? AND \"recordTimestamp\" <= ?");
        select.bind(1, toSeconds(from));
        select.bind(2, toSeconds(now));
        if (select.executeStep() && !select.getColumn(0).isNull())
            average = select.getColumn(0).getDouble();
    } catch (const std::exception& e) {
        m_usage.trackError("3", QString::fromUtf8(e.what()));
        return {};
    }
    if (!average || !std::isfinite(*average))
        return {true, std::nullopt};
    const double total = *average * 100.0;
    const qint64 hours = static_cast<qint64>(total / 3600.0);
    const qint64 minutes = (static_cast<qint64>(total) - hours * 3600) / 60;
    return {true, QString::number(hours) + ':' + QString::number(minutes).rightJustified(2, u'0')};
}

std::optional<QString> HistoryManager::averageTimePerChargeText() {
    return averageTimePerChargeReply().text;
}

void HistoryManager::clearHistory() {
    if (!m_db)
        return;
    try {
        SQLite::Transaction transaction(*m_db);
        m_db->exec("DELETE FROM \"BatteryStatus\"");
        m_db->exec("DELETE FROM \"PowerHistory\"");
        transaction.commit();
    } catch (const std::exception& e) {
        printLine(QString("Clearing the history failed: ") + e.what());
        return;
    }
    m_defaults.set(startHistoryDate, m_clock.nowSeconds());
    m_defaults.synchronize();
    m_queues.mainAsync([this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.lock())
            m_center.post("historyLoggingDataDidUpdate", this);
    });
}

void HistoryManager::clearBatteryUsage() {
    if (!m_db)
        return;
    try {
        m_db->exec("DELETE FROM \"EnergyHistory\"");
    } catch (const std::exception& e) {
        printLine(QString("Clearing the battery usage failed: ") + e.what());
        return;
    }
    m_queues.mainAsync([this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.lock())
            m_center.post("batteryUsageLoggingDataDidUpdate", this);
    });
}
