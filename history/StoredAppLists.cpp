/*
 * Loads the quit rules and excluded applications from their tables and writes them back as whole
 * lists. A fetch checks each row, drops repeated URLs and, once it has read to the end, sets the
 * loaded flag of its list. The save methods pass that flag to replaceList, which refuses to write
 * while it is false, so a fetch has to succeed before the first save. Both lists share the store's
 * connection but have separate flags.
 */
#include "history/StoredAppLists.h"

#include "foundation/Logging.h"
#include "foundation/UsageReporter.h"
#include "history/HistoryStore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>

namespace {

// A URL from stored text, as strict as a URL parser that refuses what is not a URL.
std::optional<QUrl> urlFromStoredText(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    // A plain path such as /Applications/Some.app parses as a valid relative URL, so the scheme is
    // checked as well.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

// The fully encoded form, with a space written as %20, is what the strict parsing in
// urlFromStoredText can read back.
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
    // Checked before the delete, so a refused save leaves the table untouched.
    if (!db || !loaded) {
        qCWarning(lcHistory, "error");
        return false;
    }
    try {
        // The delete and the inserts share one transaction. If an insert throws, leaving the block
        // without commit rolls the delete back too, and the old rows remain.
        SQLite::Transaction transaction(*db);
        db->exec(deleteAll);
        SQLite::Statement insert(*db, insertOne);
        for (const Record& record : records) {
            // The one prepared statement serves every record; it must be reset after a step before
            // SQLite takes new bindings.
            insert.reset();
            bind(insert, record);
            insert.exec();
        }
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcHistory).noquote() << QString("error: ") + e.what();
        return false;
    }
}

} // namespace

StoredAppLists::StoredAppLists(HistoryStore& store, UsageReporter& usage)
    : m_store(store)
    , m_usage(usage) {}

// The bind numbers follow the column order of the INSERT text, so a new column means changing the
// column list, the placeholders and the lambda together.
bool StoredAppLists::saveQuitApps(const QList<QuitAppRecord>& apps) {
    return replaceList(m_store.connection(), m_quitAppsLoaded, "DELETE FROM \"QuitApps\"",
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

bool StoredAppLists::saveExcludedApps(const QList<ExcludedAppRecord>& apps) {
    return replaceList(
        m_store.connection(), m_excludedAppsLoaded, "DELETE FROM \"ExcludedApps\"",
        "INSERT INTO \"ExcludedApps\" (\"appName\", \"appUrl\", \"bundleIdentifier\") VALUES (?, ?, ?)", apps,
        [](SQLite::Statement& insert, const ExcludedAppRecord& app) {
            insert.bind(1, app.appName.toStdString());
            insert.bind(2, absoluteString(app.appUrl));
            insert.bind(3, app.appBundleIdentifier.toStdString());
        });
}

// An empty list runs the delete and no insert. Before a successful fetchQuitApps it returns false
// and deletes nothing.
bool StoredAppLists::deleteAllQuitApps() {
    return saveQuitApps({});
}

bool StoredAppLists::deleteAllExcludedApps() {
    return saveExcludedApps({});
}

// Builds the list row by row. An unusable row is skipped and the rest is still read, while a
// failing statement gives up the whole list.
std::optional<QList<QuitAppRecord>> StoredAppLists::fetchQuitApps() {
    SQLite::Database* db = m_store.connection();
    if (!db)
        return std::nullopt;
    QList<QuitAppRecord> apps;
    try {
        SQLite::Statement select(
            *db, "SELECT \"appName\", \"appUrl\", \"bundleIdentifier\", \"appAction\", "
                 "\"quitMinutes\", \"powerStateForAction\", \"isRelaunch\" FROM \"QuitApps\"");
        while (select.executeStep()) {
            const QString urlText = columnText(select, 1);
            const std::optional<QUrl> url = urlFromStoredText(urlText);
            if (!url) {
                m_usage.trackError("5", "Invalid url from string: " + urlText);
                continue;
            }
            // Read as 64-bit values and range-checked before the casts to int below, so that a
            // huge stored number cannot be narrowed into a valid one.
            const int64_t action = select.getColumn(3).getInt64();
            const int64_t powerState = select.getColumn(5).getInt64();
            if (action < 0 || action > 2 || powerState < 0 || powerState > 2)
                continue;
            // The URL identifies a rule, so of several rows with the same URL the first one read
            // wins, whatever the others hold.
            const bool known = std::any_of(apps.cbegin(), apps.cend(),
                                           [&](const QuitAppRecord& app) { return app.appUrl == *url; });
            if (known)
                continue;
            // The values are in the order of the record's fields, while the indexes follow the
            // SELECT, which differs from the INSERT: the action is column 3 here but is bound last
            // when saving.
            apps.append({columnText(select, 0), *url, columnText(select, 2), select.getColumn(4).getInt64(),
                         int(powerState), select.getColumn(6).getInt64() != 0, int(action)});
        }
    } catch (const std::exception& e) {
        m_usage.trackError("6", QString::fromUtf8(e.what()));
        // Leaves before the flag is set, so a failed first load keeps saving locked. A flag set by
        // an earlier load stays set.
        return std::nullopt;
    }
    // An empty table counts as loaded too, so a first rule can be saved.
    m_quitAppsLoaded = true;
    return apps;
}

// Works like fetchQuitApps, without the range checks, and unlocks only saveExcludedApps and
// deleteAllExcludedApps.
std::optional<QList<ExcludedAppRecord>> StoredAppLists::fetchExcludedApps() {
    SQLite::Database* db = m_store.connection();
    if (!db)
        return std::nullopt;
    QList<ExcludedAppRecord> apps;
    try {
        SQLite::Statement select(
            *db, "SELECT \"appName\", \"appUrl\", \"bundleIdentifier\" FROM \"ExcludedApps\"");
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
