/*
 * Starts the application over a settings file that is cut short, cannot be written or is changed
 * by another program, and checks what the user is told and what is on disk afterwards. Each test
 * prepares the file or folder first, then builds a Launch on that path and calls setup().
 * toldTexts() collects the messages from the simulated notification service, and the login item's
 * set count shows whether first-run work was done.
 */
#include "AppDelegateKit.h"
#include "app/PreferencesManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimLoginItemService.h"
#include "platform/sim/SimUserNotificationService.h"
#include "shell/AppDelegate.h"
#include "support/ScratchMount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A launch whose settings file is outside input: another program's, broken, or not storable.
struct Launch : AppDelegateLaunch {
    using AppDelegateLaunch::AppDelegateLaunch;

    SimUserNotificationService& notifications() {
        return static_cast<SimUserNotificationService&>(*platform->notifications);
    }
    SimLoginItemService& loginItem() { return static_cast<SimLoginItemService&>(*platform->loginItem); }
    // Posted events are run first, so a message still queued for the main thread is counted too.
    // The whole list is returned, which lets a size of 1 stand for "told once".
    QStringList toldTexts() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QStringList texts;
        for (const auto& delivery : notifications().delivered())
            texts.append(delivery.text);
        return texts;
    }
};

// Returns void because ASSERT_TRUE leaves the function with a plain return. The file is closed,
// and so flushed, when the QFile goes out of scope, before the caller launches on it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A returning user's broken file: kept aside, the user told once where it went, and the lost
// first-run flag does not make a first run of it (launch at login is not reset).
TEST(AppDelegateSettingsFile, UnreadableFileIsKeptAsideToldOnceAndNoFirstRunFollows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Korvalen.plist");
    // The text stops after a key with no value and no closing tags, so it does not parse, although
    // the first-run flag can be seen in it.
    writeBytes(path, "<plist><dict><key>isNotFirstRun</key><true/><key>isLaunchOnStartup</key>");
    Launch launch(path);
    launch.delegate.setup();

    const QStringList told = launch.toldTexts();
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_FALSE(launch.defaults.keptAsidePath().isEmpty());
    EXPECT_TRUE(told[0].contains(launch.defaults.keptAsidePath()));
    EXPECT_TRUE(QFile::exists(launch.defaults.keptAsidePath()));
    EXPECT_EQ(launch.loginItem().setCount(), 0);
    // The original path must hold a readable file again with the flag set, so that the next launch
    // is not taken for a first run either.
    EXPECT_EQ(PropertyList::readFile(path).value_or(QVariant()).toMap().value("isNotFirstRun"),
              QVariant(true));
}

TEST(AppDelegateSettingsFile, ReadOnlyFolderIsToldOnceAndNoFirstRunFollows) {
    ScratchMount config(64 * 1024);
    if (!config.isMounted())
        GTEST_SKIP() << config.reason().toStdString();
    // The folder becomes read-only before the launch, so start-up itself already meets the
    // failure.
    ASSERT_TRUE(config.remountReadOnly());
    Launch launch(config.filePath("Korvalen.plist"));
    launch.delegate.setup();
    // A changed setting, an explicit save and the quit give the failure further occasions to be
    // reported; there must still be one message in all.
    launch.defaults.set("isShowWidget", true);
    launch.defaults.synchronize();
    launch.delegate.applicationWillTerminate();

    const QStringList told = launch.toldTexts();
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told[0].contains("cannot be saved")) << told[0].toStdString();
    EXPECT_EQ(launch.loginItem().setCount(), 0);
}

// Another program edits the file while the application runs: the settings store and its "pref."
// observers follow, and the quit's save keeps both that edit and this process's own change.
TEST(AppDelegateSettingsFile, OutsideEditReachesTheSettingsStoreAndSurvivesQuit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Korvalen.plist");
    {
        // The inner scope ends this store before the launch opens the same path, so the launch
        // learns the values from the file alone.
        UserDefaults returning(path);
        returning.set("isNotFirstRun", true);
        returning.set("isNotQuitApplication", true);
        returning.set("chargeLevelReach", 80.0);
        ASSERT_TRUE(returning.synchronize());
    }
    Launch launch(path);
    launch.delegate.setup();
    PreferencesManager& pref = *launch.delegate.pref();
    int notificationPrefUpdates = 0;
    launch.center.addObserver(&pref, PreferencesManager::notificationsPrefDidUpdateNotification,
                              [&](const Notification&) { ++notificationPrefUpdates; });

    // This change is not explicitly saved before the file is read and rewritten below. The edited
    // copy may therefore lack it, and the final check on the key shows that the quit merges it in
    // instead of keeping only the other program's version.
    launch.defaults.set("isShowWidget", true);
    QVariantMap edited = PropertyList::readFile(path).value_or(QVariant()).toMap();
    edited.insert("chargeLevelReach", 90.0);
    edited.insert("anotherProgramsKey", QString("kept"));
    ASSERT_TRUE(PropertyList::writeFile(path, edited));

    // The edit reaches this process through the event loop, so the wait keeps processing events
    // until 80 has become 90, for five seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pref.chargeLevelReach() == 90.0; }, 5000));
    // The observer has been counting since before isShowWidget was set, so the local change and
    // the outside edit together post this notification exactly once.
    EXPECT_EQ(notificationPrefUpdates, 1);

    launch.delegate.applicationWillTerminate();
    const QVariantMap saved = PropertyList::readFile(path).value_or(QVariant()).toMap();
    EXPECT_EQ(saved.value("chargeLevelReach"), QVariant(90.0));
    EXPECT_EQ(saved.value("anotherProgramsKey"), QVariant(QString("kept")));
    EXPECT_EQ(saved.value("isShowWidget"), QVariant(true));
    // The callback refers to a local counter that is destroyed before launch is, so it must be
    // removed while the counter still exists.
    launch.center.removeObserver(&pref);
}

} // namespace
