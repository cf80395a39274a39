#include "history/HistoryManager.h"

#include "app/BatteryService.h"
#include "app/EnergyService.h"
#include "app/PreferencesManager.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"

#include <QStandardPaths>
#include <SQLiteCpp/Database.h>
#include <atomic>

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
    , m_preferences(preferences)
    , m_dataLocation(std::move(dataLocation))
    , m_store(clock, defaults, usage)
    , m_logging{queues, clock, center, preferences, battery, m_store}
    , m_power(m_logging)
    , m_energy(m_logging)
    , m_lists(m_store, usage)
    , m_maintenance(queues, clock, defaults, center, usage, m_store, this) {}

HistoryManager::~HistoryManager() {
    m_preferences.removeObservers(this);
    // Queued writes refer to this object and its connection.
    m_queues.databaseSync([this] { m_store.close(); });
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

// Energy logging joins the history logging here.
void HistoryManager::applyLoggingSettings() {
    applyHistoryLoggingSetting();
    applyBatteryUsageLoggingSetting();
}
