#include "app/LoginItemManager.h"

#include "app/PreferencesManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimLoginItemService.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(LoginItemManagerTest, FollowsTheSettingWithinOneMainQueueTurn) {
    UserDefaults defaults{""};
    NotificationCenter center;
    PreferencesManager pref(defaults, center);
    pref.startObservingDefaults();
    SimLoginItemService service;
    LoginItemManager manager(pref, service);
    manager.startObserving();
    manager.startObserving();

    for (bool on : {true, false, true}) {
        std::thread([&] { defaults.set("isLaunchOnStartup", on); }).join();
        QCoreApplication::processEvents();
        EXPECT_EQ(service.isEnabled(), on);
    }
    EXPECT_EQ(service.setCount(), 3);
}

TEST(LoginItemManagerTest, AFailedSwitchLeavesTheStateAndTheSettingAlone) {
    UserDefaults defaults{""};
    NotificationCenter center;
    PreferencesManager pref(defaults, center);
    SimLoginItemService service;
    service.setFailing(true);
    LoginItemManager manager(pref, service);
    pref.setValue("isLaunchOnStartup", true);
    manager.applySetting();
    EXPECT_FALSE(service.isEnabled());
    EXPECT_TRUE(pref.isLaunchOnStartup());
}

} // namespace
