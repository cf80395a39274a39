#pragma once
// The application lists kept in the history store: the quit rules and the excluded applications.
// Database queue only.

#include "history/ExcludedAppRecord.h"
#include "history/QuitAppRecord.h"

#include <QList>
#include <optional>

class HistoryStore;
class UsageReporter;

class StoredAppLists {
public:
    StoredAppLists(HistoryStore& store, UsageReporter& usage);

    // Saving replaces the whole table in one transaction, so a failure keeps the stored list; it
    // is refused (false) until a load of that list has succeeded in this run, so a list that could
    // not be read is never written over.
    bool saveQuitApps(const QList<QuitAppRecord>& apps);
    bool saveExcludedApps(const QList<ExcludedAppRecord>& apps);
    // Delete every row, under the same guard as saving.
    bool deleteAllQuitApps();
    bool deleteAllExcludedApps();
    // nullopt when there is no connection or the statement fails ("6", "7"). Rows whose URL text
    // is not a URL are skipped ("5", "8"), quit rules with an action or power state outside 0 to 2
    // silently; rows with a URL already read collapse into the first.
    std::optional<QList<QuitAppRecord>> fetchQuitApps();
    std::optional<QList<ExcludedAppRecord>> fetchExcludedApps();

private:
    HistoryStore& m_store;
    UsageReporter& m_usage;
    // Whether each list has been read successfully in this run.
    bool m_quitAppsLoaded = false;
    bool m_excludedAppsLoaded = false;
};
