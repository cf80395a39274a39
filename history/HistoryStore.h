#pragma once
// The history store's file: opens or creates the SQLite database and its version file, brings the
// schema up to date, and moves an unreadable database aside so that a new one can start. The one
// connection is used only on the database queue.

#include "foundation/ProblemQueue.h"

#include <QString>
#include <QStringList>
#include <SQLiteCpp/Database.h>
#include <functional>
#include <memory>
#include <mutex>

class Clock;
class UsageReporter;
class UserDefaults;

class HistoryStore {
public:
    // The store's folder under the user's data folder, and its files.
    static constexpr const char* folderName = "com.korvalen.Korvalen";
    static constexpr const char* databaseFileName = "db";
    static constexpr const char* versionFileName = "version";
    static constexpr const char* currentVersion = "3";
    // User-defaults key: seconds since 1970 from which history exists.
    static constexpr const char* startHistoryDate = "startHistoryDate";

    HistoryStore(Clock& clock, UserDefaults& defaults, UsageReporter& usage);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Database queue. Opens or creates the store under `dataLocation` and brings its schema up to
    // date; without success there is no connection for the rest of the run.
    void open(const QString& dataLocation);
    // Database queue.
    void close();
    // Database queue, with a connection: creates what is missing (only the settings tables when
    // `settingsOnly`) in one transaction and throws the first failure.
    void createTables(bool settingsOnly);
    SQLite::Database* connection() const { return m_db.get(); }

    // Failures that turn the history off for the run or lose rows: logged, and told to the
    // handler once each kind (on the database queue). Told before a handler is set, they wait.
    using ProblemHandler = ProblemQueue::Handler;
    void setProblemHandler(ProblemHandler handler);
    // Database queue: rows could not be written (read-only file, full disk, wrong schema).
    void reportWriteFailure(const QString& description);

private:
    void openFiles(const QString& databasePath, const QString& versionPath);
    bool moveAside(const QString& databasePath);
    void reportOpenFailure(const QString& description, bool historyOff);
    void tell(const QString& message);

    Clock& m_clock;
    UserDefaults& m_defaults;
    UsageReporter& m_usage;
    std::unique_ptr<SQLite::Database> m_db;

    ProblemQueue m_problems;
    std::mutex m_problemMutex;
    bool m_writeFailureTold = false;
};
