#include "platform/sim/SimApplicationService.h"
#include "platform/sim/SimHostStatistics.h"
#include "platform/sim/SimStatusBarService.h"
#include "platform/sim/SimStatusItem.h"
#include "statusbar/StatusBarManager.h"
#include "support/BatteryHarness.h"

#include <gtest/gtest.h>

namespace {

// The readings line follows the battery reader's posts, values and units as the reader gives them.
TEST(StatusBarBattery, TitleFollowsTheReadersPosts) {
    BatteryHarness harness;
    for (const char* key :
         {"isShowBatteryStatusOnBattery", "isShowBatteryStatusCharging", "isShowIconOnBattery",
          "isShowIconCharging", "isShowPercentageOnBattery", "isShowPercentageCharging",
          "isShowVoltageOnBattery", "isShowWattageCharging", "isShowChargeRateCharging"})
        ASSERT_TRUE(harness.preferences.setValue(key, true));
    SimStatusBarService bar;
    SimApplicationService application;
    SimHostStatistics host;
    StatusBarPreferences preferences(
        harness.preferences, [&] { return std::optional(StatusBarPreferences::readingOf(harness.battery)); },
        harness.center);
    StatusBarManager manager(bar, &application, nullptr, harness.preferences, preferences, harness.center,
                             harness.clock, host, 1.0);
    preferences.setHandlers([&] { manager.generateModificationFunctions(); },
                            [&] { manager.updateStatusImage(); });
    manager.start();
    preferences.startObserving();

    harness.read(SimPowerSourceService::laptopReading(80));
    ASSERT_NE(bar.item("battery"), nullptr);
    EXPECT_EQ(bar.item("battery")->title(), "12.0V 80% ");

    harness.read(SimPowerSourceService::laptopReading(50, true, true));
    EXPECT_EQ(preferences.currentState(), StatusBarPreferences::BatteryState::charging);
    EXPECT_TRUE(manager.isChargingAnimationRun());
    // 2500 mA at 12 V; the time to full is the reader's text.
    EXPECT_EQ(bar.item("battery")->title(),
              QStringLiteral("30.0W %1%/h 50% ")
                  .arg(*StatusBarPreferences::rateFor(harness.battery.timeRemaining(), 50,
                                                      StatusBarPreferences::BatteryState::charging)));
    manager.stop();
}

} // namespace
