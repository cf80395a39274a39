/*
 * Builds the history store's parts around one shared store and controls their life from opening to
 * closing. start opens the database, applies both logging settings and then follows their changes;
 * the destructor undoes this in reverse, observers first and connection last.
 */
#include "history/HistoryManager.h"

#include "app/PreferencesManager.h"
#include "foundation/QueueManager.h"
#include "foundation/SharedInstance.h"

#include <SQLiteCpp/Database.h>

namespace {
constinit SharedInstance<HistoryManager> installedHistoryManager("HistoryManager");
}

HistoryManager& HistoryManager::shared() {
    return installedHistoryManager.required();
}

void HistoryManager::setShared(HistoryManager* instance) {
    installedHistoryManager.installOrReset(instance);
}

// Members are built in declaration order, which matters here: m_logging refers to m_store, and
// both loggers are built from m_logging.
HistoryManager::HistoryManager(QueueManager& queues, Clock& clock, UserDefaults& defaults,
                               NotificationCenter& center, UsageReporter& usage,
                               PreferencesManager& preferences, BatteryService* battery, QString dataLocation)
    : m_queues(queues)
    , m_preferences(preferences)
    , m_dataLocation(std::move(dataLocation))
    , m_store(clock, defaults, usage)
    , m_logging{queues, clock, center, preferences, battery, m_store}
    , m_power(m_logging)
    , m_energy(m_logging)
    , m_lists(m_store, usage)
    , m_maintenance(queues, clock, defaults, center, usage, m_store, this) {}

HistoryManager::~HistoryManager() {
    // The observers capture this object, so they go before anything is torn down.
    m_preferences.removeObservers(this);
    // Queued writes refer to this object and its connection.
    m_queues.databaseSync([this] { m_store.close(); });
}

// MARK: - Opening

void HistoryManager::start() {
    if (m_started)
        return;
    // Set before the folder check, so a start without a data folder also counts as the one start
    // and leaves logging unapplied and unobserved.
    m_started = true;
    if (m_dataLocation.isEmpty())
        return;
    // Waits for the queue, so the connection exists or has failed before logging is applied.
    m_queues.databaseSync([this] { openDatabase(m_dataLocation); });
    applyLoggingSettings();
    m_preferences.addKeyPathObserver(this, PreferencesManager::KeyPath::isEnableHistoryLogging,
                                     [this] { applyLoggingSettings(); });
    m_preferences.addKeyPathObserver(this, PreferencesManager::KeyPath::isEnableBatteryUsageLogging,
                                     [this] { applyLoggingSettings(); });
}

// Energy logging joins the history logging here.
void HistoryManager::applyLoggingSettings() {
    applyHistoryLoggingSetting();
    applyBatteryUsageLoggingSetting();
}
