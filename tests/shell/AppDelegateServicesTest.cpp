// Start-up with every service that has landed: the battery reader feeds the status item and the
// history store, and shutdown writes the running interval before the process ends.
#include "AppDelegateKit.h"
#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/QueueManager.h"
#include "history/HistoryManager.h"
#include "platform/sim/SimPowerSourceService.h"
#include "platform/sim/SimStatusBarService.h"
#include "platform/sim/SimStatusItem.h"
#include "statusbar/StatusBarManager.h"
#include "support/SharedManualClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

namespace {

struct ServicesLaunch : AppDelegateLaunch {
    explicit ServicesLaunch(const QString& dataFolder)
        : AppDelegateLaunch({}, shippedDefaults, dataFolder) {
        defaults.set("isNotQuitApplication", true);
        defaults.set("isNotFirstRun", true);
    }
};

qint64 count(const QString& db, const char* table) {
    SQLite::Database database(db.toStdString(), SQLite::OPEN_READONLY);
    return database.execAndGet(std::string("SELECT COUNT(*) FROM \"") + table + "\"").getInt64();
}

TEST(AppDelegateServices, BatteryFeedsTheStatusItemAndTheHistoryStore) {
    SharedManualClock clock;
    QTemporaryDir data;
    auto launch = std::make_unique<ServicesLaunch>(data.path());
    // The history store follows the reader's notifications, which reach the main thread after the
    // values do; the test waits for them rather than for the values.
    int updates = 0;
    launch->center.addObserver(&updates, BatteryService::didUpdateNotification,
                               [&](const Notification&) { ++updates; });
    launch->delegate.applicationDidFinishLaunching();
    ASSERT_NE(launch->delegate.battery(), nullptr);
    ASSERT_NE(launch->delegate.history(), nullptr);
    EXPECT_EQ(BatteryService::shared(), launch->delegate.battery());
    EXPECT_EQ(&HistoryManager::shared(), launch->delegate.history());

    ASSERT_TRUE(spinUntil([&] { return launch->delegate.statusBarManager() != nullptr; }));
    auto& bar = static_cast<SimStatusBarService&>(*launch->platform->statusBar);
    // The sim laptop is on battery at 80 %: the status item shows the percentage.
    ASSERT_TRUE(spinUntil([&] {
        for (SimStatusItem* item : bar.items())
            if (item->title().contains("80"))
                return true;
        return false;
    }));

    // Plugging in ends the battery interval; shutdown writes the running one. The store times
    // the battery interval from the first reading it is told of.
    auto& power = static_cast<SimPowerSourceService&>(*launch->platform->powerSources);
    ASSERT_TRUE(spinUntil([&] { return updates >= 1; }));
    ASSERT_TRUE(spinUntil([&] { return launch->delegate.history()->powerStopwatch().isRunning(); }));
    const int before = updates;
    clock.advance(600);
    power.setLaptop(80, true, true);
    ASSERT_TRUE(spinUntil(
        [&] { return updates > before && launch->delegate.battery()->isCharging().value_or(false); }));
    launch->center.removeObserver(&updates);
    launch->delegate.applicationWillTerminate();
    QueueManager::shared().databaseSync([] {});
    const QString db = data.path() + "/com.korvalen.Korvalen/db";
    EXPECT_GE(count(db, "BatteryStatus"), 1);
    EXPECT_GE(count(db, "PowerHistory"), 1);
}

} // namespace
