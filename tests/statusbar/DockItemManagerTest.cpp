// The Dock tracker against the simulated dock tree: what it reports, when it tracks, how it
// watches the dock (once, and anew after a restart) and where it finds the Dock.

#include "statusbar/DockItemManager.h"

#include "app/EnergyService.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimDockService.h"
#include "platform/sim/SimWorkspace.h"
#include "statusbar/DockItemManagerDelegate.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using Level = DockItem::Level;
using Tile = SimDockService::Tile;

class RecordingDelegate : public DockItemManagerDelegate {
public:
    void dockItemManagerDidUpdate(DockItemManager& manager) override {
        ++reports;
        items = manager.dockItemList();
        rect = manager.dockRect();
    }
    int reports = 0;
    QList<DockItem> items;
    QRectF rect;
};

class DockItemManagerTest : public ::testing::Test {
protected:
    DockItemManagerTest()
        : pref(defaults, center)
        , queues(&clock)
        , workspace(false) {
        editor = launch("Editor", "org.example.Editor");
        browser = launch("Browser", "org.example.Browser");
        setTracking(true, true, false);
        manager =
            std::make_unique<DockItemManager>(DockItemManager::Collaborators{pref,
                                                                             center,
                                                                             queues,
                                                                             workspace,
                                                                             dock,
                                                                             [this] { return applications; },
                                                                             {},
                                                                             [this] { return externalPower; },
                                                                             [this] { ++shown; },
                                                                             [this] { ++closed; },
                                                                             [this] { return screens; }});
        manager->setDelegate(&delegate);
    }

    RunningApplicationPtr launch(const QString& name, const QString& id, qint64 pid = 0) {
        return workspace.launch({pid, name, id, QUrl::fromLocalFile("/usr/bin/" + name.toLower()), {}, {}});
    }
    qint64 launchDock() {
        return workspace.launch({0, "Dock", SimDockService::dockBundleIdentifier, {}, {}, {}})
            ->processIdentifier();
    }
    ApplicationItem entry(const RunningApplicationPtr& app, double power) {
        return ApplicationItem{QString::number(app->processIdentifier()), app->localizedName(), power, 1.0,
                               app};
    }
    void setTracking(bool logging, bool assistant, bool always) {
        pref.setValue("isEnableBatteryUsageLogging", logging);
        pref.setValue("isShowAssistant", assistant);
        pref.setValue("isAlwaysShowAssistant", always);
    }

    UserDefaults defaults{QString()};
    NotificationCenter center;
    PreferencesManager pref;
    ManualClock clock;
    QueueManager queues;
    SimWorkspace workspace;
    SimDockService dock;
    RunningApplicationPtr editor;
    RunningApplicationPtr browser;
    QList<ApplicationItem> applications;
    std::optional<bool> externalPower = false;
    QList<DockItemManager::Screen> screens;
    int shown = 0;
    int closed = 0;
    RecordingDelegate delegate;
    std::unique_ptr<DockItemManager> manager;
};

TEST_F(DockItemManagerTest, ReportsTheMatchedTilesWithTheirFramesAndLevels) {
    const qint64 pid = launchDock();
    dock.setDock(pid, QRectF(300, 950, 400, 64),
                 {Tile{QRectF(300, 950, 64, 64), "org.example.Music"},
                  Tile{QRectF(364, 950, 64, 64), "", true},
                  Tile{QRectF(428, 950, 64, 64), "org.example.Editor.desktop"},
                  Tile{QRectF(492, 950, 64, 64), "Browser"}});
    applications = {entry(editor, 0.49), entry(browser, 3.0)};
    manager->updateDockItems();
    EXPECT_EQ(delegate.rect, QRectF(300, 950, 400, 64));
    const QList<DockItem> expected = {DockItem{QRectF(428, 950, 64, 64), 0.49, Level::green},
                                      DockItem{QRectF(492, 950, 64, 64), 3.0, Level::red}};
    EXPECT_EQ(delegate.items, expected);
}

TEST(DockItemLevelTest, FollowsThePowerThresholds) {
    const struct {
        double power;
        Level level;
    } rows[] = {{0.0, Level::green},   {0.49, Level::green}, {0.5, Level::orange},
                {2.99, Level::orange}, {3.0, Level::red},    {12.0, Level::red}};
    for (const auto& row : rows)
        EXPECT_EQ(DockItem::levelOf(row.power), row.level) << row.power;
}

TEST(DockItemMatchTest, NamesTheApplicationByDesktopIdNameOrWindowTitle) {
    auto app = std::make_shared<const RunningApplication>(
        RunningApplication::Info{10, "Text Editor", "org.example.Editor", {}, {}, {}});
    const QList<ApplicationItem> entries = {ApplicationItem{"10", "Text Editor", 1.0, 0, app}};
    const struct {
        const char* name;
        const char* tile;
        bool matches;
    } rows[] = {{"desktop id", "org.example.Editor", true},
                {"desktop file name", "org.example.Editor.desktop", true},
                {"entry name, any case", "text editor", true},
                {"window title", "notes.txt - Text Editor", true},
                {"window title with an em dash", "notes.txt \u2014 Text Editor", true},
                {"another application", "Browser", false},
                {"name inside a title", "Text Editor tips", false},
                {"empty", "", false}};
    for (const auto& row : rows)
        EXPECT_EQ(DockItemManager::matchApplication(QString::fromUtf8(row.tile), entries).has_value(),
                  row.matches)
            << row.name;
}

TEST_F(DockItemManagerTest, NoDockNoListOrNoApplicationsGiveAnEmptyReportThatStillReachesTheDelegate) {
    applications = {entry(editor, 1.0)};
    manager->updateDockItems();
    EXPECT_EQ(delegate.reports, 1);
    EXPECT_TRUE(delegate.items.isEmpty());

    const qint64 pid = launchDock();
    manager->updateDockItems();
    EXPECT_EQ(delegate.reports, 2);
    EXPECT_TRUE(delegate.items.isEmpty());

    dock.setDock(pid, QRectF(0, 0, 64, 64), {Tile{QRectF(0, 0, 64, 64), "org.example.Editor"}});
    applications.clear();
    manager->updateDockItems();
    EXPECT_EQ(delegate.reports, 3);
    EXPECT_TRUE(delegate.items.isEmpty());

    applications = {entry(editor, 1.0)};
    dock.setListReadsFail(true);
    manager->updateDockItems();
    EXPECT_TRUE(delegate.items.isEmpty());
}

TEST_F(DockItemManagerTest, TheLastOfTwoDocksIsRead) {
    const qint64 first = launchDock();
    const qint64 second = launchDock();
    dock.setDock(first, QRectF(0, 0, 64, 64), {Tile{QRectF(0, 0, 64, 64), "Editor"}});
    dock.setDock(second, QRectF(0, 900, 64, 64), {Tile{QRectF(0, 900, 64, 64), "Editor"}});
    applications = {entry(editor, 1.0)};
    manager->updateDockItems();
    ASSERT_EQ(delegate.items.size(), 1);
    EXPECT_EQ(delegate.items.first().rect, QRectF(0, 900, 64, 64));
    EXPECT_EQ(dock.observerCount(second), 1);
    EXPECT_EQ(dock.observerCount(first), 0);
}

TEST_F(DockItemManagerTest, DecidesWhetherToTrack) {
    const struct {
        const char* name;
        bool logging, assistant, always;
        std::optional<bool> external;
        bool tracks;
    } rows[] = {{"on battery", true, true, false, false, true},
                {"no battery reader", true, true, false, std::nullopt, true},
                {"external power", true, true, false, true, false},
                {"external power, always shown", true, true, true, true, true},
                {"logging off", false, true, true, false, false},
                {"assistant off", true, false, true, false, false}};
    manager->start();
    for (const auto& row : rows) {
        externalPower = row.external;
        setTracking(row.logging, row.assistant, row.always);
        center.post("BatteryServiceDidUpdate");
        EXPECT_EQ(manager->isUpdateDidStart(), row.tracks) << row.name;
    }
}

TEST_F(DockItemManagerTest, StartingAndStoppingOpensAndClosesTheAssistantWindowOnce) {
    manager->start();
    EXPECT_TRUE(manager->isUpdateDidStart());
    EXPECT_EQ(shown, 1);
    center.post("BatteryServiceDidUpdate");
    EXPECT_EQ(shown, 1);
    pref.setValue("isShowAssistant", false);
    EXPECT_FALSE(manager->isUpdateDidStart());
    EXPECT_GE(closed, 1);
}

TEST_F(DockItemManagerTest, WatchesTheDockOnceFoundAndAnewAfterItRestarts) {
    manager->start();
    EXPECT_EQ(dock.observersSet(), 0) << "no dock yet";
    const qint64 pid = launchDock();
    dock.setDock(pid, QRectF(0, 0, 64, 64), {});
    manager->updateDockItems();
    manager->updateDockItems();
    EXPECT_EQ(dock.observersSet(), 1);
    EXPECT_TRUE(manager->isAddDockObserverNotification());

    workspace.end(pid);
    dock.removeDock(pid);
    const qint64 restarted = launchDock();
    dock.setDock(restarted, QRectF(0, 0, 64, 64), {});
    manager->updateDockItems();
    EXPECT_EQ(dock.observersSet(), 2);
    EXPECT_EQ(dock.observerCount(restarted), 1);
    EXPECT_EQ(dock.observerCount(), 1);

    pref.setValue("isShowAssistant", false);
    EXPECT_EQ(dock.observerCount(), 0);
    EXPECT_FALSE(manager->isAddDockObserverNotification());
    pref.setValue("isShowAssistant", true);
    EXPECT_EQ(dock.observerCount(restarted), 1) << "reinstalled at the next rebuild";
}

TEST_F(DockItemManagerTest, ADockChangePostsDockDidUpdateATenthOfASecondLaterAndRebuildsOnce) {
    const qint64 pid = launchDock();
    dock.setDock(pid, QRectF(0, 0, 64, 64), {Tile{QRectF(0, 0, 64, 64), "Editor"}});
    applications = {entry(editor, 1.0)};
    manager->start();
    int posted = 0;
    center.addObserver(this, "DockDidUpdate", [&](const Notification&) { ++posted; });
    const int before = delegate.reports;
    dock.fireChange(pid);
    clock.advance(0.05);
    dock.fireChange(pid);
    clock.advance(0.04);
    EXPECT_EQ(posted, 0);
    clock.advance(0.02);
    EXPECT_EQ(posted, 1) << "a burst of changes is one update";
    EXPECT_EQ(delegate.reports, before + 1);
    clock.advance(1.0);
    EXPECT_EQ(posted, 1);
    dock.fireChange(pid);
    clock.advance(0.1);
    EXPECT_EQ(posted, 2);
    center.removeObserver(this);
}

TEST_F(DockItemManagerTest, AnApplicationListChangeRebuildsThreeTimesWhileTracking) {
    manager->start();
    const int before = delegate.reports;
    center.post("appListDidUpdate");
    clock.advance(1.0);
    EXPECT_EQ(delegate.reports, before + 3);

    pref.setValue("isShowAssistant", false);
    const int stopped = delegate.reports;
    manager->scheduleUpdate();
    clock.advance(1.0);
    EXPECT_EQ(delegate.reports, stopped) << "nothing while not tracking";
}

TEST_F(DockItemManagerTest, StatisticsPostedOnAnotherThreadAreHandledOnTheMainThread) {
    manager->start();
    const int before = delegate.reports;
    QThread* worker =
        QThread::create([this] { center.post(EnergyService::statisticsDataDidUpdateNotification); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(delegate.reports, before) << "not on the sampler's thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.reports, before + 1);
}

// After a sample the Dock is looked for among the applications that the sample saw, not by
// scanning the processes once more; other rebuilds still ask the workspace.
TEST_F(DockItemManagerTest, AfterASampleTheDockIsFoundInTheSampledApplications) {
    const auto sampledDock = std::make_shared<const RunningApplication>(
        RunningApplication::Info{4242, "Dock", SimDockService::dockBundleIdentifier, {}, {}, {}});
    dock.setDock(4242, QRectF(0, 900, 128, 64), {Tile{QRectF(0, 900, 64, 64), "Editor"}});
    applications = {entry(editor, 1.0)};
    const QList<RunningApplicationPtr> sampled = {editor, sampledDock};
    DockItemManager sampling(DockItemManager::Collaborators{
        pref, center, queues, workspace, dock, [this] { return applications; }, [&] { return sampled; },
        [this] { return externalPower; }, [] {}, [] {}, [this] { return screens; }});
    sampling.setDelegate(&delegate);
    sampling.start();
    EXPECT_TRUE(delegate.items.isEmpty()) << "the workspace lists no Dock";

    center.post(EnergyService::statisticsDataDidUpdateNotification);
    EXPECT_EQ(delegate.items, (QList<DockItem>{DockItem{QRectF(0, 900, 64, 64), 1.0, Level::orange}}));
    EXPECT_EQ(dock.observerCount(4242), 1);

    sampling.updateDockItems();
    EXPECT_TRUE(delegate.items.isEmpty());
    EXPECT_EQ(dock.observerCount(), 0);
}

TEST(DockPositionTest, ComesFromTheOneScreensVisibleFrame) {
    using Screen = DockItemManager::Screen;
    const QRect full(0, 0, 1920, 1080);
    const struct {
        const char* name;
        QList<Screen> screens;
        DockPosition position;
    } rows[] = {{"no screen", {}, DockPosition::none},
                {"bottom", {{full, QRect(0, 0, 1920, 1010)}}, DockPosition::bottom},
                {"left", {{full, QRect(70, 0, 1850, 1080)}}, DockPosition::left},
                {"right", {{full, QRect(0, 0, 1850, 1080)}}, DockPosition::right},
                {"hidden", {{full, full}}, DockPosition::none},
                {"two screens",
                 {{full, QRect(0, 0, 1920, 1010)}, {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)}},
                 DockPosition::none}};
    for (const auto& row : rows)
        EXPECT_EQ(DockItemManager::dockPosition(row.screens), row.position) << row.name;
}

} // namespace
