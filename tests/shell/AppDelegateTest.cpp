/*
 * Drives the application delegate through start-up, window handling and settings changes on the
 * simulated platform. The fixture's store() writes a settings file into a temporary folder before
 * a Launch is built on it, and a second Launch on the same path plays the next start of the
 * application. setup() does the immediate part of the start; work queued for the main thread, such
 * as the service start, waits until a test calls processEvents(), so several tests check the state
 * on both sides of that call.
 */
#include "shell/AppDelegate.h"

#include "AppDelegateKit.h"
#include "app/PreferencesManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "platform/ApplicationService.h"
#include "platform/LoginItemService.h"
#include "platform/sim/SimApplicationService.h"
#include "platform/sim/SimSoftwareUpdater.h"
#include "platform/sim/SimSystemSettingsService.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Policy = ApplicationService::ActivationPolicy;

// One launch of the application over a settings file that survives between launches.
struct Launch : AppDelegateLaunch {
    using AppDelegateLaunch::AppDelegateLaunch;

    SimApplicationService& application() {
        return static_cast<SimApplicationService&>(*platform->application);
    }
};

// Each test gets its own folder, empty until something is stored. The folder is a member and the
// launches are locals of the test body, so it outlives every launch that uses it.
class AppDelegateTest : public ::testing::Test {
protected:
    QString settingsFile() const { return dir.path() + "/Korvalen.plist"; }
    // Settings as a returning user left them.
    void store(const QVariantMap& values) {
        UserDefaults defaults(settingsFile());
        // Set before the loop, so a caller's own value for this key would win. Without the flag a
        // launch would count as a first run and open the main window whatever the other settings
        // say.
        defaults.set("isNotFirstRun", true);
        for (auto it = values.begin(); it != values.end(); ++it)
            defaults.set(it.key(), it.value());
        // Puts the values on disk, where the Launch built afterwards reads them through a store of
        // its own.
        defaults.synchronize();
    }
    QTemporaryDir dir;
};

// Two settings and the behaviour expected from them. For staysInMenuBarWithoutDockIcon (true,
// false) there is no window at start and the policy is Accessory; it turns Regular while the
// window is open, and after the last window closes the answer is false and the policy is Accessory
// again.
struct StartUpCase {
    const char* name;
    bool isNotQuitApplication;
    bool isShowDockIcon;
    bool mainWindowAtStart;
    Policy policyAtStart;
    bool quitsAfterLastWindow;
    Policy policyAfterLastWindow;
};

class AppDelegateStartUpTest : public AppDelegateTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(AppDelegateStartUpTest, WindowPolicyAndLastWindowAnswer) {
    const StartUpCase& c = GetParam();
    store({{"isNotQuitApplication", c.isNotQuitApplication}, {"isShowDockIcon", c.isShowDockIcon}});
    Launch launch(settingsFile());
    launch.delegate.setup();
    EXPECT_EQ(launch.delegate.mainWindow() != nullptr, c.mainWindowAtStart);
    if (launch.delegate.mainWindow()) {
        EXPECT_TRUE(launch.delegate.mainWindow()->isVisible());
    }
    EXPECT_EQ(launch.application().activationPolicy(), c.policyAtStart);

    // The user opens the main window (if start-up did not) and closes it again.
    launch.delegate.showMainWindow();
    // An open main window needs the Regular policy in every case, including the one that started
    // as Accessory.
    EXPECT_EQ(launch.application().activationPolicy(), Policy::Regular);
    launch.delegate.mainWindow()->close();
    // The test puts this question itself after closing the window, and the checks below rely on
    // both steps. If the application stays, mainWindow() is null afterwards; if it is to quit, the
    // window object is still there.
    EXPECT_EQ(launch.delegate.applicationShouldTerminateAfterLastWindowClosed(), c.quitsAfterLastWindow);
    EXPECT_EQ(launch.delegate.mainWindow() == nullptr, !c.quitsAfterLastWindow);
    EXPECT_EQ(launch.application().activationPolicy(), c.policyAfterLastWindow);
    // Read before the events run, so that the queued activation can be told apart from those
    // already made.
    const int activations = launch.application().activationCount();
    QCoreApplication::processEvents();
    // Hiding the taskbar entry activates the application once more, on the next main-queue turn.
    const bool hidden = !c.quitsAfterLastWindow && !c.isShowDockIcon;
    // Of the four cases only staysInMenuBarWithoutDockIcon expects one more activation. With the
    // Dock icon shown, or when the application is about to quit, the count must not move.
    EXPECT_EQ(launch.application().activationCount(), activations + (hidden ? 1 : 0));
}

// All four combinations of the two settings. The first two rows expect the same results, because
// the Dock icon setting makes no difference while closing the last window quits the application.
INSTANTIATE_TEST_SUITE_P(Settings, AppDelegateStartUpTest,
                         ::testing::Values(StartUpCase{"quitsWithoutDockIcon", false, false, true,
                                                       Policy::Regular, true, Policy::Regular},
                                           StartUpCase{"quitsWithDockIcon", false, true, true,
                                                       Policy::Regular, true, Policy::Regular},
                                           StartUpCase{"staysInMenuBarWithoutDockIcon", true, false, false,
                                                       Policy::Accessory, false, Policy::Accessory},
                                           StartUpCase{"staysInMenuBarWithDockIcon", true, true, false,
                                                       Policy::Regular, false, Policy::Regular}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, LastWindowResetsThePageCheckMarkToTheFirstPage) {
    store({{"isNotQuitApplication", true}});
    Launch launch(settingsFile());
    launch.delegate.setup();
    const QList<QAction*> items = launch.delegate.menuItemCollection();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->objectName(), "batteryHealthMenuItem");
    EXPECT_EQ(items[4]->objectName(), "detailsMenuItem");
    // The first page is the current item from start-up on, but carries no check mark yet. The call
    // below must add the mark, so it is isChecked() that changes and not currentMenuItem().
    EXPECT_EQ(launch.delegate.currentMenuItem(), items[0]);
    EXPECT_FALSE(items[0]->isChecked());
    launch.delegate.applicationShouldTerminateAfterLastWindowClosed();
    EXPECT_EQ(launch.delegate.currentMenuItem(), items[0]);
    EXPECT_TRUE(items[0]->isChecked());
}

TEST_F(AppDelegateTest, ReopenOpensTheMainWindowUnlessThePreferencesWindowExists) {
    store({{"isNotQuitApplication", true}});
    for (bool withPreferences : {false, true}) {
        SCOPED_TRACE(withPreferences);
        Launch launch(settingsFile());
        // A plain widget stands in for the preferences window. The test only needs such a window
        // to exist, not its contents.
        launch.delegate.setPreferencesWindowFactory([] { return std::make_unique<QWidget>(); });
        launch.delegate.setup();
        if (withPreferences)
            launch.delegate.showPreferences();
        // The answer is true with or without the preferences window; what differs is whether a
        // main window has been made by the time the call returns.
        EXPECT_TRUE(launch.delegate.applicationShouldHandleReopen(false));
        EXPECT_EQ(launch.delegate.mainWindow() != nullptr, !withPreferences);
        EXPECT_TRUE(launch.delegate.applicationShouldHandleReopen(true));
    }
}

TEST_F(AppDelegateTest, UserIdIsMadeOnceAndKeptAcrossLaunches) {
    store({});
    QString first;
    {
        // The scope ends the first launch before the second begins, so the second can get the
        // identifier only from the settings file.
        Launch launch(settingsFile());
        launch.delegate.setup();
        first = launch.reporter.userId();
        EXPECT_TRUE(launch.reporter.isStarted());
        EXPECT_TRUE(launch.reporter.isServiceEnabled(UsageReporter::Service::UsageEvents));
        EXPECT_TRUE(launch.reporter.isServiceEnabled(UsageReporter::Service::CrashReports));
        EXPECT_FALSE(launch.reporter.hasAppSecret());
    }
    // 36 characters is a UUID written without braces: 32 hexadecimal digits and 4 hyphens. The
    // next check makes sure that the text really parses as one.
    EXPECT_EQ(first.size(), 36);
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    Launch second(settingsFile());
    second.delegate.setup();
    EXPECT_EQ(second.reporter.userId(), first);
    // A separate store reads the file again, which shows that the identifier is on disk and not
    // just held by the reporter.
    EXPECT_EQ(UserDefaults(settingsFile()).stringForKey("userId"), first);
}

TEST_F(AppDelegateTest, StartServicesRunsOnceAfterSetupHasReturned) {
    store({});
    Launch launch(settingsFile());
    launch.delegate.setup();
    // setup() only queues the service start. The count stays 0 until the event loop has had a
    // turn.
    EXPECT_EQ(launch.delegate.servicesStartCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(launch.delegate.servicesStartCount(), 1);
    // Neither a second setup() nor a direct startServices() may start the services again, even
    // after the queue has been run.
    launch.delegate.setup();
    launch.delegate.startServices();
    QCoreApplication::processEvents();
    EXPECT_EQ(launch.delegate.servicesStartCount(), 1);
}

TEST_F(AppDelegateTest, StartUpRegistersTheTransformersAndWritesItsFixedKeys) {
    store({{"isReduceTransparency", true}});
    Launch launch(settingsFile());
    // A desktop without a reduce-transparency setting, as every Linux desktop is.
    static_cast<SimSystemSettingsService&>(*launch.platform->systemSettings).setHasReduceTransparency(false);
    // The simulated desktop must be configured before this call, because setup() is what compares
    // the stored value with what the desktop offers.
    launch.delegate.setup();
    EXPECT_EQ(launch.transformers.registeredNames().size(), 7);
    EXPECT_TRUE(launch.defaults.boolForKey("NSApplicationCrashOnExceptions"));
    // The file said true, so start-up has overwritten the user's value here, and the preferences
    // object must report the new one as well.
    EXPECT_FALSE(launch.defaults.boolForKey("isReduceTransparency"));
    EXPECT_TRUE(launch.defaults.boolForKey("isHideReduceTransparency"));
    EXPECT_FALSE(launch.delegate.pref()->isReduceTransparency());
    // Neither this key nor the font size was stored, so 10 and 12 come from the shipped defaults.
    EXPECT_EQ(launch.delegate.pref()->quitAfterMinutes(), 10);
    EXPECT_FLOAT_EQ(launch.delegate.pref()->menuBarFontSize(), 12.0f);
    EXPECT_EQ(launch.delegate.appName(), QString("Korvalen"));
}

TEST_F(AppDelegateTest, StartUpLeavesReduceTransparencyWhereTheDesktopHasIt) {
    store({{"isReduceTransparency", true}});
    Launch launch(settingsFile());
    // The simulated desktop is left as it is, with the setting present, so the stored true must
    // come through start-up unchanged.
    launch.delegate.setup();
    EXPECT_TRUE(launch.defaults.boolForKey("isReduceTransparency"));
    EXPECT_TRUE(launch.delegate.pref()->isReduceTransparency());
}

TEST_F(AppDelegateTest, FirstLaunchOpensTheMainWindowAndSetsLaunchAtLoginOnce) {
    {
        // Written directly and not through store(), which would add the isNotFirstRun flag and so
        // prevent the first run under test.
        UserDefaults defaults(settingsFile());
        defaults.set("isNotQuitApplication", true);
        defaults.set("isLaunchOnStartup", true);
        defaults.synchronize();
    }
    {
        Launch launch(settingsFile());
        launch.delegate.setup();
        // With isNotQuitApplication set a returning user gets no window at start, so this one is
        // due to the first run.
        EXPECT_NE(launch.delegate.mainWindow(), nullptr);
        EXPECT_TRUE(launch.platform->loginItem->isEnabled());
        EXPECT_TRUE(launch.defaults.boolForKey("isNotFirstRun"));
        // Asks whether a value was really stored; the line after it checks which value.
        EXPECT_TRUE(launch.defaults.hasPersistentValue("SUUpdaterChecksForBetaUpdates"));
        EXPECT_FALSE(launch.defaults.boolForKey("SUUpdaterChecksForBetaUpdates"));
    }
    {
        UserDefaults defaults(settingsFile());
        // Turns round the value that the first run wrote. If the second launch did the first-run
        // work again, this would go back to false.
        defaults.set("SUUpdaterChecksForBetaUpdates", true);
        defaults.synchronize();
    }
    Launch second(settingsFile());
    // The user's update choices, which the first run would have overwritten.
    auto& updater = static_cast<SimSoftwareUpdater&>(*second.platform->updater);
    updater.setAutomaticallyChecksForUpdates(false);
    updater.setAutomaticallyDownloadsUpdates(true);
    // The login item is switched off although isLaunchOnStartup is still stored as true. It must
    // stay off, which shows that a later start does not apply the setting again by itself.
    second.platform->loginItem->setEnabled(false);
    second.delegate.setup();
    EXPECT_EQ(second.delegate.mainWindow(), nullptr);
    EXPECT_TRUE(second.defaults.boolForKey("SUUpdaterChecksForBetaUpdates"));
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    EXPECT_TRUE(updater.automaticallyDownloadsUpdates());
    EXPECT_FALSE(second.platform->loginItem->isEnabled());
}

TEST_F(AppDelegateTest, UsageEventsAreRecordedOnlyWhileSharingIsOn) {
    store({{"isNotQuitApplication", true}});
    Launch launch(settingsFile());
    launch.delegate.setup();
    launch.delegate.showMainWindow();
    // The window was shown while sharing was off, so nothing is recorded. The count of exactly one
    // further down shows that this event is not added afterwards either.
    EXPECT_TRUE(launch.reporter.recordedEvents().empty());
    // The setting is changed from another thread. join() makes sure the write is finished, and
    // processEvents() then lets the main thread act on it before the window is shown again.
    std::thread([&] { launch.defaults.set("isShareAnonymousUsageData", true); }).join();
    QCoreApplication::processEvents();
    launch.delegate.showMainWindow();
    ASSERT_EQ(launch.reporter.recordedEvents().size(), 1u);
    EXPECT_EQ(launch.reporter.recordedEvents()[0].name, "Show Window");
    EXPECT_EQ(launch.reporter.recordedEvents()[0].properties.value("Window"), "Main");
}

TEST_F(AppDelegateTest, LaunchAtLoginFollowsTheSettingAfterStartUp) {
    store({});
    Launch launch(settingsFile());
    launch.delegate.setup();
    EXPECT_FALSE(launch.platform->loginItem->isEnabled());
    // The change comes from a second thread, so the login item follows only once the main thread
    // has processed its events.
    std::thread([&] { launch.defaults.set("isLaunchOnStartup", true); }).join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(launch.platform->loginItem->isEnabled());
}

struct BrokenDefaultsCase {
    const char* name;
    QByteArray content; // empty: no file at all
};

class AppDelegateBrokenDefaultsTest : public AppDelegateTest,
                                      public ::testing::WithParamInterface<BrokenDefaultsCase> {};

TEST_P(AppDelegateBrokenDefaultsTest, StartUpGoesOnWithEmptyValues) {
    const QString path = dir.path() + "/DefaultSettings.plist";
    // For the "missing" case no file is created, so the path given to the launch leads nowhere.
    if (!GetParam().content.isEmpty()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().content);
    }
    // Text where a boolean belongs. With no usable defaults to fall back on, the setting must read
    // as false.
    store({{"isShowDockIcon", QString("yes")}});
    Launch launch(settingsFile(), path);
    launch.delegate.setup();
    QCoreApplication::processEvents();
    // 0 and not the shipped 10: a missing number reads as zero, a missing flag as false and a
    // missing font name as no value.
    EXPECT_EQ(launch.delegate.pref()->quitAfterMinutes(), 0);
    EXPECT_FALSE(launch.delegate.pref()->isShowDockIcon());
    EXPECT_EQ(launch.delegate.pref()->menuBarFontName(), std::nullopt);
    // With no value for isNotQuitApplication it reads as false, the mode in which start-up opens
    // the main window.
    EXPECT_NE(launch.delegate.mainWindow(), nullptr);
    EXPECT_EQ(launch.delegate.servicesStartCount(), 1);
}

// The last case is a well-formed property list whose root is an array, so it gets past the parser
// and must be turned down for its type.
INSTANTIATE_TEST_SUITE_P(Resources, AppDelegateBrokenDefaultsTest,
                         ::testing::Values(BrokenDefaultsCase{"missing", {}},
                                           BrokenDefaultsCase{"notAPropertyList", "\x01\x02 not a plist"},
                                           BrokenDefaultsCase{
                                               "notADictionary",
                                               "<plist version=\"1.0\"><array><integer>1</integer>"
                                               "</array></plist>"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, WrongTypedStoredValuesKeepTheShippedDefault) {
    // Three kinds of mismatch: text for a number, a list for a boolean and text for a font size.
    // Each must count as absent, so that the default shows through.
    store({{"quitAfterMinutes", QString("ten")},
           {"isShowDockIcon", QVariantList{true}},
           {"menuBarFontSize", "big"}});
    Launch launch(settingsFile());
    launch.delegate.setup();
    EXPECT_EQ(launch.delegate.pref()->quitAfterMinutes(), 10);
    // The stored list contains true, but a list is not a boolean, so the default false must win.
    EXPECT_FALSE(launch.delegate.pref()->isShowDockIcon());
    EXPECT_FLOAT_EQ(launch.delegate.pref()->menuBarFontSize(), 12.0f);
}

TEST_F(AppDelegateTest, NotificationCentreAnswers) {
    Launch launch(settingsFile());
    // Asked without setup() and without a stored settings file, so the answer cannot depend on
    // start-up having run.
    EXPECT_TRUE(launch.delegate.userNotificationCenterShouldPresentNotification());
}

} // namespace
