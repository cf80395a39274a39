// The whole application on the sim laptop over a hundred energy samples, with every observer of a
// sample at work: the history store, the Dock marks, the desktop widget and the status menu follow
// the statistics samples, and the open energy page its own refreshes. Resident memory stays flat
// once the first samples have warmed the caches and the pool's threads.

#include "AppDelegateKit.h"
#include "app/EnergyService.h"
#include "platform/sim/SimDockService.h"
#include "platform/sim/SimProcessStatisticsTool.h"
#include "platform/sim/SimWorkspace.h"
#include "statusbar/DockItemManager.h"
#include "statusbar/StatusBarManager.h"
#include "statusbar/WidgetManager.h"
#include "support/ResidentMemory.h"
#include "support/SharedManualClock.h"
#include "windows/CPUUsageTableView.h"
#include "windows/CPUUsageVC.h"
#include "windows/ChartPageController.h"
#include "windows/EnergyVC.h"
#include "windows/MainViewController.h"
#include "windows/PageController.h"
#include "windows/WindowManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Observers {
    const char* name;
    // The notification counted as one sample, and the clock step that brings the next one.
    const char* notification;
    double step;
    bool energyPage;
};

class AppDelegateMemory : public ::testing::TestWithParam<Observers> {};

TEST_P(AppDelegateMemory, ResidentMemoryStaysFlatOverAHundredSamples) {
    const Observers& p = GetParam();
    SharedManualClock clock;
    QTemporaryDir data;
    AppDelegateLaunch launch({}, AppDelegateKit::shippedDefaults, data.path());
    launch.defaults.set("isNotQuitApplication", true);
    launch.defaults.set("isNotFirstRun", true);
    launch.defaults.set("isShowWidget", true);
    launch.defaults.set("isShowAssistant", true);
    // Every sample ends in one of the two notifications; `samples` counts the one asked for.
    int samples = 0;
    int finished = 0;
    for (const char* name :
         {EnergyService::statisticsDataDidUpdateNotification, EnergyService::didUpdateNotification})
        launch.center.addObserver(&samples, QString::fromLatin1(name), [&, name](const Notification&) {
            ++finished;
            if (qstrcmp(name, p.notification) == 0)
                ++samples;
        });
    // A Dock with a tile for each sampled application, so the marks have tiles to match.
    auto& workspace = static_cast<SimWorkspace&>(*launch.platform->workspace);
    const qint64 dock =
        workspace.launch({0, "Dock", SimDockService::dockBundleIdentifier, {}, {}, {}})->processIdentifier();
    static_cast<SimDockService&>(*launch.platform->dock)
        .setDock(dock, QRectF(300, 950, 192, 64),
                 {SimDockService::Tile{QRectF(300, 950, 64, 64), "org.example.Browser.desktop"},
                  SimDockService::Tile{QRectF(364, 950, 64, 64), "org.example.Editor.desktop"},
                  SimDockService::Tile{QRectF(428, 950, 64, 64), "org.example.Music.desktop"}});
    launch.delegate.applicationDidFinishLaunching();
    // The simulated laptop runs on battery with battery-usage logging on: the Dock marks follow.
    ASSERT_TRUE(spinUntil([&] {
        return launch.delegate.dockItemManager() && launch.delegate.dockItemManager()->isUpdateDidStart() &&
               launch.delegate.widgetManager();
    }));
    ASSERT_NE(launch.delegate.windows().widgetWindowController(), nullptr);

    CPUUsageVC* cpu = nullptr;
    if (p.energyPage) {
        launch.delegate.showMainWindow();
        MainViewController* content = launch.delegate.windows().mainViewController();
        ASSERT_NE(content, nullptr);
        auto* energy = qobject_cast<EnergyVC*>(content->pageController()->page(1));
        ASSERT_NE(energy, nullptr);
        cpu = qobject_cast<CPUUsageVC*>(energy->pageController()->page(0));
        ASSERT_NE(cpu, nullptr);
        // Half a refresh off the statistics timer, so that neither of the two skips the other.
        clock.advance(p.step / 2);
        content->selectMenuRow(MainViewController::Screen::energy);
    }

    StatusBarManager& bar = StatusBarManager::shared();
    // A timer that fires while the other's sample is under way is skipped, so the clock moves on
    // until the sample asked for arrives.
    const auto sample = [&] {
        const int before = samples;
        const int finishedBefore = finished;
        for (int i = 0; i < 10 && samples == before; ++i) {
            clock.advance(p.step);
            spinUntil([&] { return finished > finishedBefore && !EnergyService::shared().isRun(); });
        }
        if (!p.energyPage) {
            bar.menuWillOpen();
            bar.menuDidClose();
        }
        // What the running event loop does between events: the menu's replaced rows go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return samples > before;
    };
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(sample()) << "warm-up sample " << i;
    // Each observer has something to show: the sampled applications' Dock marks, the page's rows.
    EXPECT_FALSE(launch.delegate.dockItemManager()->dockItemList().isEmpty());
    if (cpu) {
        ASSERT_GT(cpu->tableView()->rowCount(), 0);
    }
    auto& tool = static_cast<SimProcessStatisticsTool&>(*launch.platform->processStatistics);
    const int runs = tool.runCount();
    const double before = ResidentMemory::mebibytes();
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(sample()) << "sample " << i;
    const double after = ResidentMemory::mebibytes();
    EXPECT_GE(tool.runCount() - runs, 100);
    EXPECT_LT(after - before, 0.2) << before << " -> " << after << " MiB";
    launch.center.removeObserver(&samples);
    launch.delegate.applicationWillTerminate();
}

INSTANTIATE_TEST_SUITE_P(
    Observers, AppDelegateMemory,
    ::testing::Values(Observers{"StatisticsWithHistoryDockMarksWidgetAndStatusMenu",
                                EnergyService::statisticsDataDidUpdateNotification,
                                EnergyService::defaultTimeInterval, false},
                      Observers{"EnergyPageRefreshes", EnergyService::didUpdateNotification,
                                CPUUsageVC::refreshInterval, true}),
    [](const ::testing::TestParamInfo<Observers>& info) { return std::string(info.param.name); });

} // namespace
