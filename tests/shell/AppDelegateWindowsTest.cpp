// The application's windows and menu commands as start-up wires them.

#include "AppDelegateKit.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimSoftwareUpdater.h"
#include "platform/sim/SimWorkspace.h"
#include "statusbar/StatusBarManager.h"
#include "statusbar/StatusBarVC.h"
#include "windows/AppListController.h"
#include "windows/MainViewController.h"
#include "windows/PreferencesViewController.h"
#include "windows/TableView.h"
#include "windows/WindowManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Launch = AppDelegateLaunch;

class AppDelegateWindowsTest : public ::testing::Test {
protected:
    AppDelegateWindowsTest() {
        UserDefaults stored(dir.path() + "/Korvalen.plist");
        stored.set("isNotFirstRun", true);
        stored.synchronize();
    }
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
    EXPECT_EQ(content->delegate(), &launch.delegate.windows());

    int pageItems = 0;
    for (QAction* menu : window->menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            pageItems += launch.delegate.menuItemCollection().contains(item);
    EXPECT_EQ(pageItems, 5);
}

TEST_F(AppDelegateWindowsTest, PreferencesOpenTheirPanesOverTheRunningServices) {
    Launch launch(dir.path() + "/Korvalen.plist");
    launch.delegate.setup();
    launch.delegate.startServices();
    launch.delegate.showPreferences();
    auto* window = qobject_cast<PreferencesViewController*>(launch.delegate.preferencesWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->count(), 6);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "General");
    // The quit-apps pane edits the engine that start-up started.
    ASSERT_NE(window->findChild<AppListController*>("QuitAppListController"), nullptr);
    EXPECT_EQ(window->findChild<AppListController*>("QuitAppListController")->appListCount(), 0);
    launch.delegate.showPreferences();
    EXPECT_EQ(launch.delegate.preferencesWindow(), window) << "a second request brings the same window";
}

TEST_F(AppDelegateWindowsTest, FirstRunTurnsAutomaticUpdateChecksOnAndDownloadsOff) {
    QTemporaryDir fresh;
    Launch launch(fresh.path() + "/Korvalen.plist");
    auto& updater = static_cast<SimSoftwareUpdater&>(*launch.platform->updater);
    updater.setAutomaticallyDownloadsUpdates(true);
    launch.delegate.setup();
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    EXPECT_FALSE(updater.automaticallyDownloadsUpdates());
}

TEST_F(AppDelegateWindowsTest, LinksOpenThroughTheWorkspace) {
    Launch launch(dir.path() + "/Korvalen.plist");
    launch.delegate.setup();
    launch.delegate.windows().showSupportCenter();
    launch.delegate.windows().tellFriend();
    const QList<QUrl> opened = static_cast<SimWorkspace&>(*launch.platform->workspace).openedURLs();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].path().endsWith("/en/contact-support"));
    EXPECT_EQ(opened[1].scheme(), "mailto");
}

TEST_F(AppDelegateWindowsTest, StatusMenuGetsTheBatteryPanel) {
    Launch launch(dir.path() + "/Korvalen.plist");
    launch.delegate.setup();
    QCoreApplication::processEvents();
    ASSERT_EQ(launch.delegate.servicesStartCount(), 1);
    StatusBarManager& manager = StatusBarManager::shared();
    ASSERT_NE(manager.statusBarMenu(), nullptr);
    manager.menuWillOpen();
    auto* panel = manager.statusBarMenu()->findChild<StatusBarVC*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), manager.statusBarMenu()->panelSlot(StatusBarMenu::Panel::battery));
    manager.menuDidClose();
}

} // namespace
