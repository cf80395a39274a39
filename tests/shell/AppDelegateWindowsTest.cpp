// The application's windows and menu commands as start-up wires them.

#include "AppDelegateKit.h"
#include "app/BatteryService.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimAccessibilityService.h"
#include "platform/sim/SimSoftwareUpdater.h"
#include "platform/sim/SimSystemSettingsService.h"
#include "platform/sim/SimWorkspace.h"
#include "statusbar/StatusBarManager.h"
#include "statusbar/StatusBarVC.h"
#include "statusbar/UsingSignificantEnergyVC.h"
#include "windows/AppListController.h"
#include "windows/BatteryHealthVC.h"
#include "windows/BatteryUsageVC.h"
#include "windows/CPUUsageTableView.h"
#include "windows/CPUUsageVC.h"
#include "windows/ChartPageController.h"
#include "windows/DetailsVC.h"
#include "windows/DisabledScreenVC.h"
#include "windows/EnergyVC.h"
#include "windows/MainViewController.h"
#include "windows/PageController.h"
#include "windows/PermissionAlertVC.h"
#include "windows/PreferencesViewController.h"
#include "windows/SaveBatteryPowerVC.h"
#include "windows/TableView.h"
#include "windows/WindowController.h"
#include "windows/WindowManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Launch = AppDelegateLaunch;

// Every test gets its own fixture object, so each starts from a separate temporary folder whose
// Korvalen.plist already marks the first run as done. Tests pass that same path to Launch, which
// ties the delegate's settings to what was stored here.
class AppDelegateWindowsTest : public ::testing::Test {
protected:
    // The member dir is built before this body runs, so its path is ready to use. The settings
    // object is local and written out with synchronize(), so the value is in the file before a
    // test opens that path again.
    AppDelegateWindowsTest() {
        UserDefaults stored(dir.path() + "/Korvalen.plist");
        stored.set("isNotFirstRun", true);
        stored.synchronize();
    }
    // Deletes the folder when the fixture goes, which is after the test body and the Launch inside
    // it have ended.
    QTemporaryDir dir;
};

TEST_F(AppDelegateWindowsTest, MainWindowShowsTheMenuOfPagesWithThePageItems) {
    Launch launch(dir.path() + "/Korvalen.plist");
    launch.delegate.setup();
    launch.delegate.showMainWindow();
    auto* window = qobject_cast<QMainWindow*>(launch.delegate.mainWindow());
    ASSERT_NE(window, nullptr);
    auto* content = qobject_cast<MainViewController*>(window->centralWidget());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->menuTableView()->rowCount(), 5);
    // Compares addresses: page requests from the content view have to reach this delegate's own
    // window manager, not an equal one.
    EXPECT_EQ(content->delegate(), &launch.delegate.windows());

    // contains() adds 1 for an item the delegate keeps in its collection and 0 for any other, so
    // unrelated commands in the menus don't change the sum. The walk relies on every menu bar
    // entry carrying a submenu.
    int pageItems = 0;
    for (QAction* menu : window->menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            pageItems += launch.delegate.menuItemCollection().contains(item);
    EXPECT_EQ(pageItems, 5);
}

TEST_F(AppDelegateWindowsTest, PreferencesOpenTheirPanesOverTheRunningServices) {
    Launch launch(dir.path() + "/Korvalen.plist");
    launch.delegate.setup();
    // Starts the services directly, with no turn of the event loop, so they already run when the
    // panes are built over them.
    launch.delegate.startServices();
    launch.delegate.showPreferences();
    auto* window = qobject_cast<PreferencesViewController*>(launch.delegate.preferencesWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->count(), 6);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "General");
    // The quit-apps pane edits the engine that start-up started.
    ASSERT_NE(window->findChild<AppListController*>("QuitAppListController"), nullptr);
    // The fixture stored no applications, so the list starts empty.
    EXPECT_EQ(window->findChild<AppListController*>("QuitAppListController")->appListCount(), 0);
    launch.delegate.showPreferences();
    EXPECT_EQ(launch.delegate.preferencesWindow(), window) << "a second request brings the same window";
}

TEST_F(AppDelegateWindowsTest, FirstRunTurnsAutomaticUpdateChecksOnAndDownloadsOff) {
    // A folder of its own, because the fixture's plist already says isNotFirstRun and would hide
    // the first-run branch.
    QTemporaryDir fresh;
    Launch launch(fresh.path() + "/Korvalen.plist");
    auto& updater = static_cast<SimSoftwareUpdater&>(*launch.platform->updater);
    // Set to the opposite of the expected result first, so the false read after setup() proves
    // that setup() changed it and wasn't just the starting value.
    updater.setAutomaticallyDownloadsUpdates(true);
    launch.delegate.setup();
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    EXPECT_FALSE(updater.automaticallyDownloadsUpdates());
}

TEST_F(AppDelegateWindowsTest, HealthAndDetailsPagesReadTheDelegatesBatteryReader) {
    Launch launch(dir.path() + "/Korvalen.plist");
    launch.delegate.setup();
    launch.delegate.showMainWindow();
    MainViewController* content = launch.delegate.windows().mainViewController();
    ASSERT_NE(content, nullptr);
    // Pages are fetched by position: health is 0, energy 1, power saving 2 and details 4 across
    // these tests. Reordering the pages breaks the casts, which then give null and stop the test.
    auto* health = qobject_cast<BatteryHealthVC*>(content->pageController()->page(0));
    ASSERT_NE(health, nullptr);
    ASSERT_NE(qobject_cast<DetailsVC*>(content->pageController()->page(4)), nullptr);
    // The cycle count is an optional that fills in some time after setup(), so the test spins the
    // event loop for up to 5 seconds instead of reading it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return launch.delegate.battery()->cycleCount().has_value(); }, 5000));
    // Gives updates still queued after the reading arrived a chance to reach the label before its
    // text is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(health->findChild<QLabel*>("chargeCycles")->text(), "212 / 1000 Charge Cycles");
}

TEST_F(AppDelegateWindowsTest, EnergyPageSamplesTheRunningApplicationsOnTheSimLaptop) {
    Launch launch(dir.path() + "/Korvalen.plist");
    launch.delegate.setup();
    // Lets the start-up work that setup() left in the event queue run before the window is shown.
    QCoreApplication::processEvents();
    launch.delegate.showMainWindow();
    MainViewController* content = launch.delegate.windows().mainViewController();
    ASSERT_NE(content, nullptr);
    ASSERT_NE(qobject_cast<SaveBatteryPowerVC*>(content->pageController()->page(2)), nullptr);
    auto* energy = qobject_cast<EnergyVC*>(content->pageController()->page(1));
    ASSERT_NE(energy, nullptr);
    ChartPageController* sections = energy->pageController();
    ASSERT_EQ(sections->viewControllers().size(), 3);
    auto* cpu = qobject_cast<CPUUsageVC*>(sections->page(0));
    ASSERT_NE(cpu, nullptr);
    EXPECT_NE(qobject_cast<BatteryUsageVC*>(sections->page(1)), nullptr);
    EXPECT_NE(qobject_cast<DisabledScreenVC*>(sections->page(2)), nullptr);

    content->selectMenuRow(MainViewController::Screen::energy);
    // Showing the section takes a sample at once: the simulated applications, this one left out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cpu->tableView()->rowCount() > 0; }, 5000));
    // The wait above guarantees at least one row, so this loop doesn't pass merely because there
    // was nothing to check.
    for (const ApplicationItem& item : cpu->applicationList())
        EXPECT_NE(item.name, "Korvalen");

    StatusBarManager& manager = StatusBarManager::shared();
    ASSERT_NE(manager.statusBarMenu(), nullptr);
    // Called by hand in place of a user opening the menu; the list is looked up and counted only
    // after it. menuDidClose() at the end pairs with it, so the manager isn't left believing the
    // menu is open.
    manager.menuWillOpen();
    auto* list = manager.statusBarMenu()->findChild<UsingSignificantEnergyVC*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(),
              manager.statusBarMenu()->panelSlot(StatusBarMenu::Panel::usingSignificantEnergy));
    EXPECT_GT(list->numberOfRows(), 0);
    manager.menuDidClose();
}

TEST_F(AppDelegateWindowsTest, WithoutTheAccessibilityPermissionTheAlertRunsUntilAButtonEndsIt) {
    {
        // Adds a second key to the file the fixture wrote. The inner block ends this settings
        // object before Launch opens the same path.
        UserDefaults stored(dir.path() + "/Korvalen.plist");
        stored.set("isShareAnonymousUsageData", true);
        stored.synchronize();
    }
    Launch launch(dir.path() + "/Korvalen.plist");
    launch.delegate.setup();
    auto& accessibility = static_cast<SimAccessibilityService&>(*launch.platform->accessibility);
    accessibility.setTrusted(false);
    // Has to be queued before showPermissionAlert(), which doesn't return until a button ends the
    // alert. The zero timer fires inside the alert's own event loop and clicks there; queued
    // afterwards, it would never get its turn.
    QTimer::singleShot(0, [&] {
        auto* alert = qobject_cast<PermissionAlertVC*>(
            launch.delegate.windows().permissionWindowController()->window());
        ASSERT_NE(alert, nullptr);
        QTest::mouseClick(alert->openSystemPreferencesButton(), Qt::LeftButton);
    });
    // What a caller that needs the permission does.
    if (!accessibility.isProcessTrusted(true))
        launch.delegate.showPermissionAlert();
    // Exactly one opening: the click leads to the system settings once, and ending the alert
    // doesn't repeat it.
    EXPECT_EQ(static_cast<SimSystemSettingsService&>(*launch.platform->systemSettings)
                  .accessibilitySettingsOpened(),
              1);
    // Each matching event becomes a one-entry map from its name to its properties, in recorded
    // order. Comparing whole lists therefore also catches a swapped order, a duplicate or an extra
    // window, while unrelated events are left out beforehand.
    QList<QVariantMap> shown;
    for (const auto& event : launch.reporter.recordedEvents())
        if (event.name == "Show Window" || event.name == "Permission Alert")
            shown << QVariantMap{{event.name, event.properties}};
    EXPECT_EQ(shown, (QList<QVariantMap>{
                         {{"Show Window", QVariantMap{{"Window", "PermissionAlert"}}}},
                         {{"Permission Alert", QVariantMap{{"Action", "Open System Preferences"}}}}}));
}

TEST_F(AppDelegateWindowsTest, LinksOpenThroughTheWorkspace) {
    Launch launch(dir.path() + "/Korvalen.plist");
    launch.delegate.setup();
    launch.delegate.windows().showSupportCenter();
    launch.delegate.windows().tellFriend();
    // The simulated workspace records addresses in call order, so index 0 belongs to the support
    // page and index 1 to the message to a friend.
    const QList<QUrl> opened = static_cast<SimWorkspace&>(*launch.platform->workspace).openedURLs();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].path().endsWith("/en/contact-support"));
    EXPECT_EQ(opened[1].scheme(), "mailto");
}

TEST_F(AppDelegateWindowsTest, StatusMenuGetsTheBatteryPanel) {
    Launch launch(dir.path() + "/Korvalen.plist");
    launch.delegate.setup();
    QCoreApplication::processEvents();
    // setup() only queues the start of the services; the event loop turn above carries it out, and
    // the count of 1 shows it happened once.
    ASSERT_EQ(launch.delegate.servicesStartCount(), 1);
    StatusBarManager& manager = StatusBarManager::shared();
    ASSERT_NE(manager.statusBarMenu(), nullptr);
    manager.menuWillOpen();
    auto* panel = manager.statusBarMenu()->findChild<StatusBarVC*>();
    ASSERT_NE(panel, nullptr);
    // The panel must sit directly in the battery slot; being somewhere inside the menu isn't
    // enough.
    EXPECT_EQ(panel->parentWidget(), manager.statusBarMenu()->panelSlot(StatusBarMenu::Panel::battery));
    manager.menuDidClose();
}

} // namespace
