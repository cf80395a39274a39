// The service start brings up the Dock tracker and the desktop widget: their windows follow the
// settings, and the Dock is asked again when the Dock icon goes away.

#include "AppDelegateKit.h"
#include "app/PreferencesManager.h"
#include "statusbar/DockItemManager.h"
#include "statusbar/WidgetManager.h"
#include "support/SharedManualClock.h"
#include "windows/AppHelperController.h"
#include "windows/WidgetController.h"
#include "windows/WindowController.h"
#include "windows/WindowManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// The settings are stored before applicationDidFinishLaunching() runs, so start-up already sees
// them. A returning user who keeps the application running gets no main window at start, which
// leaves the two overlay windows as the ones under test.
struct OverlaysLaunch : AppDelegateLaunch {
    OverlaysLaunch(bool widget, bool assistant) {
        defaults.set("isNotQuitApplication", true);
        defaults.set("isNotFirstRun", true);
        defaults.set("isShowWidget", widget);
        defaults.set("isShowAssistant", assistant);
        delegate.applicationDidFinishLaunching();
    }
    WindowManager& windows() { return delegate.windows(); }
};

TEST(AppDelegateOverlays, TheServiceStartShowsTheWidgetAndTheAssistantThatTheSettingsAskFor) {
    SharedManualClock clock;
    OverlaysLaunch launch(true, true);
    // Services start on a later turn of the event loop, not inside the constructor, so the
    // managers have to be waited for before they are used.
    ASSERT_TRUE(spinUntil([&] { return launch.delegate.widgetManager() != nullptr; }));
    ASSERT_NE(launch.delegate.dockItemManager(), nullptr);
    // The simulated laptop runs on battery, with battery-usage logging on by default.
    ASSERT_TRUE(spinUntil([&] { return launch.delegate.dockItemManager()->isUpdateDidStart(); }));
    ASSERT_NE(launch.windows().appHelperWindowController(), nullptr);
    auto* helper = qobject_cast<AppHelperController*>(launch.windows().appHelperWindowController()->window());
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->isVisible());
    // The helper window is also the tracker's delegate, so the two must be wired to each other and
    // not just both exist.
    EXPECT_EQ(launch.delegate.dockItemManager()->delegate(), helper);
    ASSERT_NE(launch.windows().widgetWindowController(), nullptr);
    auto* widget = qobject_cast<WidgetController*>(launch.windows().widgetWindowController()->window());
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());

    // The settings go through pref(), and the checks follow without running the event loop: the
    // window controller has to be gone by the time setValue() returns.
    launch.delegate.pref()->setValue("isShowWidget", false);
    EXPECT_EQ(launch.windows().widgetWindowController(), nullptr);
    launch.delegate.pref()->setValue("isShowAssistant", false);
    EXPECT_EQ(launch.windows().appHelperWindowController(), nullptr);
    // Turning the assistant off stops the tracker's updates, but the manager object itself stays
    // and can still be asked.
    EXPECT_FALSE(launch.delegate.dockItemManager()->isUpdateDidStart());
}

TEST(AppDelegateOverlays, WithBothOffNeitherWindowIsMade) {
    SharedManualClock clock;
    OverlaysLaunch launch(false, false);
    // Waiting for the widget manager comes first. Without it both null checks would pass merely
    // because the services had not started yet.
    ASSERT_TRUE(spinUntil([&] { return launch.delegate.widgetManager() != nullptr; }));
    EXPECT_EQ(launch.windows().widgetWindowController(), nullptr);
    EXPECT_EQ(launch.windows().appHelperWindowController(), nullptr);
}

} // namespace
