// Start-up and shutdown of the sleep and wake observer, the power-saving mode and the battery
// notifications, on the sim platform.

#include "AppDelegateKit.h"
#include "app/SleepWakeHooks.h"
#include "app/WTPowerManagement.h"
#include "platform/sim/SimSystemPower.h"
#include "platform/sim/SimSystemSettingsService.h"
#include "platform/sim/SimWiFiService.h"
#include "powersaving/NotificationsManager.h"
#include "powersaving/SavePowerManager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The kit is a base of the fixture, so platform and settings exist before a test calls launch()
// and outlive the delegate, which is a local of the test body. A test can therefore change the
// simulated platform first and launch afterwards.
class AppDelegatePower : public ::testing::Test, protected AppDelegateKit {
protected:
    // Runs the posted events before returning, because the service start is queued during launch.
    // Callers can then check the managers and servicesStartCount() at once, without waiting.
    std::unique_ptr<AppDelegate> launch() {
        defaults.set("isNotQuitApplication", true); // no window needed here
        auto delegate = std::make_unique<AppDelegate>(environment(QString()));
        delegate->applicationDidFinishLaunching();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return delegate;
    }
    SimSystemPower& power() { return static_cast<SimSystemPower&>(*platform->systemPower); }
    SimWiFiService& wifi() { return static_cast<SimWiFiService&>(*platform->wifi); }
};

TEST_F(AppDelegatePower, SleepIsObservedFromStartUpAndAllowed) {
    auto delegate = launch();
    ASSERT_NE(delegate->powerManagement(), nullptr);
    EXPECT_EQ(delegate->powerManagement()->delegate().get(),
              static_cast<WTPowerManagementDelegate*>(delegate->sleepWakeHooks()));
    // Going to sleep and powering on again are two events, but the pair must leave exactly one
    // allowed power change behind.
    power().fireWillSleep();
    power().firePoweredOn();
    EXPECT_EQ(power().allowedChanges(), 1);
}

TEST_F(AppDelegatePower, FailedRegistrationLeavesNoObserverAndStartsTheRest) {
    // Has to be set before launch(), since the registration is attempted during start-up. The
    // failure leaves powerManagement() null, yet the service start still counts 1 and the
    // power-saving manager is made.
    power().setRegistrationFails(true);
    auto delegate = launch();
    EXPECT_EQ(delegate->powerManagement(), nullptr);
    EXPECT_EQ(delegate->servicesStartCount(), 1);
    ASSERT_NE(delegate->savePowerManager(), nullptr);
}

TEST_F(AppDelegatePower, TheDelegatesManagersAreTheSharedOnes) {
    auto delegate = launch();
    EXPECT_EQ(&SavePowerManager::shared(), delegate->savePowerManager());
    EXPECT_EQ(&NotificationsManager::shared(), delegate->notificationsManager());
    EXPECT_TRUE(delegate->notificationsManager() != nullptr);
}

TEST_F(AppDelegatePower, ShutdownRestoresTheRadiosBeforeReturning) {
    auto delegate = launch();
    // Sets up the state in which the application itself has switched Wi-Fi off: the flag is stored
    // and the radio is down. No events are processed between applicationWillTerminate() and the
    // checks, so the radio must be on and the flag cleared by the time that call returns.
    defaults.set("isAppDisableWiFi", true);
    wifi().setPowered(false);
    delegate->applicationWillTerminate();
    EXPECT_TRUE(wifi().isPoweredOn());
    EXPECT_FALSE(defaults.boolForKey("isAppDisableWiFi"));
}

TEST_F(AppDelegatePower, ReduceTransparencyIsForcedOffAndHiddenOnlyWhereTheDesktopHasNone) {
    for (bool available : {true, false}) {
        static_cast<SimSystemSettingsService&>(*platform->systemSettings).setHasReduceTransparency(available);
        // Both keys are rewritten on each pass, so the second does not inherit the first's result.
        // With the setting available they stay true and false; without it start-up turns them into
        // false and true.
        defaults.set("isReduceTransparency", true);
        defaults.set("isHideReduceTransparency", false);
        auto delegate = launch();
        EXPECT_EQ(defaults.boolForKey("isReduceTransparency"), available);
        EXPECT_EQ(defaults.boolForKey("isHideReduceTransparency"), !available);
    }
}

} // namespace
