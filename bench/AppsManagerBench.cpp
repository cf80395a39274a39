// Cost of one quit-apps scan (what runs on every change of the frontmost application) with 60
// running applications: quit-all with 30 exclusions, and per-application mode with 30 rules.
#include "CoreApplicationMain.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimWorkspace.h"
#include "powersaving/AppsManager.h"

#include <benchmark/benchmark.h>

namespace {
QString pathOf(int i) {
    return QStringLiteral("/usr/lib/app%1/bin/app%1").arg(i);
}

struct Bench {
    explicit Bench(bool quitAll) {
        for (int i = 0; i < 60; ++i) {
            RunningApplication::Info info;
            info.processIdentifier = 5000 + i;
            info.localizedName = QStringLiteral("App %1").arg(i);
            info.bundleIdentifier = QStringLiteral("org.example.App%1.desktop").arg(i);
            info.bundleURL = QUrl::fromLocalFile(pathOf(i));
            const auto app = workspace.launch(std::move(info));
            if (i == 0)
                workspace.setFrontmost(app);
        }
        pref.setValue("isQuitAllOpenApps", quitAll);
        pref.setValue("quitAfterMinutes", 10);
        apps.startObserving();
        for (int i = 0; i < 30; ++i) {
            const QUrl url = QUrl::fromLocalFile(pathOf(i * 2 + 1));
            if (quitAll)
                apps.addExcludedApp(
                    std::make_shared<ExcludedApp>(QStringLiteral("E"), url, QStringLiteral("e")));
            else
                apps.addQuitApp(std::make_shared<QuitApp>(QStringLiteral("R"), url, QStringLiteral("r"), 10));
        }
    }

    ManualClock clock;
    QueueManager queues{&clock};
    NotificationCenter center;
    UserDefaults defaults{""};
    PreferencesManager pref{defaults, center};
    SimWorkspace workspace{false};
    AppsManager apps{workspace, pref, nullptr, nullptr, [] { return false; }, center, clock, queues};
};
} // namespace

static void BM_QuitAllScan60Apps30Exclusions(benchmark::State& state) {
    Bench bench(true);
    for (auto _ : state)
        bench.apps.scheduleQuitTimers();
    state.counters["scheduled"] = double(bench.apps.appsForQuitList().size());
}
BENCHMARK(BM_QuitAllScan60Apps30Exclusions);

static void BM_QuitAllRescheduleAfterRestart(benchmark::State& state) {
    Bench bench(true);
    for (auto _ : state) {
        bench.apps.cancelQuitAllTimers();
        bench.apps.scheduleQuitTimers();
    }
}
BENCHMARK(BM_QuitAllRescheduleAfterRestart);

static void BM_PerApplicationScan60Apps30Rules(benchmark::State& state) {
    Bench bench(false);
    for (auto _ : state)
        bench.apps.scheduleQuitTimers();
    int pending = 0;
    for (const QuitAppPtr& rule : bench.apps.quitApps())
        pending += rule->timer ? 1 : 0;
    state.counters["pending"] = pending;
}
BENCHMARK(BM_PerApplicationScan60Apps30Rules);

int main(int argc, char** argv) {
    return runBenchmarksInCoreApplication(argc, argv);
}
