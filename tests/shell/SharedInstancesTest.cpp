// The composition root installs every shared instance it builds and takes them back at its end;
// before that, no shared() makes an instance of its own.
#include "AppDelegateKit.h"
#include "app/BatteryService.h"
#include "app/EnergyService.h"
#include "app/LoginItemManager.h"
#include "app/PreferencesManager.h"
#include "app/WTPowerManagement.h"
#include "foundation/SharedInstanceFailure.h"
#include "history/CapacityDataProvider.h"
#include "history/HealthDataProvider.h"
#include "history/HistoryManager.h"
#include "history/PowerDataProvider.h"
#include "history/UsageDataProvider.h"
#include "history/UsageQueries.h"
#include "powersaving/AppsManager.h"
#include "powersaving/NotificationsManager.h"
#include "powersaving/SavePowerManager.h"
#include "statusbar/StatusBarManager.h"
#include "statusbar/StatusBarPreferences.h"
#include "support/SharedManualClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One class under test: the name goes into both the expected message and the test's own name, and
// read makes the call that should fail.
struct SharedRow {
    const char* name;
    std::function<void()> read;
};

// GoogleTest prints parameters through this operator, so a failure shows the class name instead of
// the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const SharedRow& row) {
    return os << row.name;
}

// GoogleTest runs suites whose name ends in DeathTest ahead of the others, so these come before
// the test below installs any instances.
class SharedBeforeInstallationDeathTest : public testing::TestWithParam<SharedRow> {};

TEST_P(SharedBeforeInstallationDeathTest, EndsTheTestProgramWithTheClassName) {
    // The threadsafe style runs the test program afresh for the child process instead of carrying
    // on from a fork, so threads in the parent can't disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The text is a regular expression, hence the escaped parentheses. For the Platform row it
    // matches "Platform::shared() was called before" in the child's error output.
    const std::string pattern = std::string(GetParam().name) + "::shared\\(\\) was called before";
    EXPECT_DEATH(GetParam().read(), pattern);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, SharedBeforeInstallationDeathTest,
    testing::Values(SharedRow{"Platform", [] { Platform::shared(); }},
                    SharedRow{"BatteryService", [] { BatteryService::shared(); }},
                    SharedRow{"EnergyService", [] { EnergyService::shared(); }},
                    SharedRow{"PreferencesManager", [] { PreferencesManager::shared(); }},
                    SharedRow{"LoginItemManager", [] { LoginItemManager::shared(); }},
                    SharedRow{"WTPowerManagement", [] { WTPowerManagement::shared(); }},
                    SharedRow{"HistoryManager", [] { HistoryManager::shared(); }},
                    SharedRow{"PowerDataProvider", [] { PowerDataProvider::shared(); }},
                    SharedRow{"UsageDataProvider", [] { UsageDataProvider::shared(); }},
                    SharedRow{"HealthDataProvider", [] { HealthDataProvider::shared(); }},
                    SharedRow{"CapacityDataProvider", [] { CapacityDataProvider::shared(); }},
                    SharedRow{"UsageQueries", [] { UsageQueries::shared(); }},
                    SharedRow{"StatusBarPreferences", [] { StatusBarPreferences::shared(); }},
                    SharedRow{"StatusBarManager", [] { StatusBarManager::shared(); }},
                    SharedRow{"NotificationsManager", [] { NotificationsManager::shared(); }},
                    SharedRow{"SavePowerManager", [] { SavePowerManager::shared(); }},
                    SharedRow{"AppsManager", [] { AppsManager::shared(); }}),
    [](const testing::TestParamInfo<SharedRow>& info) { return std::string(info.param.name); });

TEST(SharedInstances, AreTheCompositionRootsOwnWhileItRuns) {
    // Declared outside the inner block, so the clock and the data folder outlive the delegate that
    // runs on them.
    SharedManualClock clock;
    QTemporaryDir data;
    {
        AppDelegateLaunch launch({}, AppDelegateKit::shippedDefaults, data.path());
        // Both settings go in before applicationDidFinishLaunching(), so they are in place for
        // everything start-up does.
        launch.defaults.set("isNotQuitApplication", true);
        launch.defaults.set("isNotFirstRun", true);
        launch.delegate.applicationDidFinishLaunching();
        QCoreApplication::processEvents();
        AppDelegate& d = launch.delegate;
        ASSERT_EQ(d.servicesStartCount(), 1);
        // Checks identity, not equality. Most shared() calls return a reference, so their address
        // is taken; BatteryService and WTPowerManagement return pointers, which are compared as
        // they are.
        EXPECT_EQ(&PreferencesManager::shared(), d.pref());
        EXPECT_EQ(&LoginItemManager::shared(), d.loginItemManager());
        EXPECT_EQ(BatteryService::shared(), d.battery());
        EXPECT_EQ(&HistoryManager::shared(), d.history());
        EXPECT_EQ(&StatusBarManager::shared(), d.statusBarManager());
        EXPECT_EQ(&SavePowerManager::shared(), d.savePowerManager());
        EXPECT_EQ(&NotificationsManager::shared(), d.notificationsManager());
        EXPECT_EQ(WTPowerManagement::shared(), d.powerManagement());
        // The sampler leaves this program out of its list by the platform's name for it.
        EXPECT_EQ(EnergyService::shared().appName(), QString("Korvalen"));
    }
    // Taken back at its end: a read now is a failure again, not a fresh instance.
    SharedInstanceFailure::setLoud(false);
    // With the loud setting off, a failed read returns instead of ending the program as in the
    // death tests. The two classes read here return pointers, so the failure can be seen as null.
    EXPECT_EQ(BatteryService::shared(), nullptr);
    EXPECT_EQ(WTPowerManagement::shared(), nullptr);
    // The switch is static and outlasts this test, so it is turned back on for whatever runs next
    // in the same program.
    SharedInstanceFailure::setLoud(true);
}

} // namespace
