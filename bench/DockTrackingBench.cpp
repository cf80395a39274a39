// What one rebuild of the Dock marks costs on the main thread: reading a dock of 30 tiles and
// matching them against 40 sampled applications (the tracker's own work, over the simulated
// tree); and the assistant window redrawing its marks for 20 tiles.
#include "WidgetApplicationMain.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimDockService.h"
#include "platform/sim/SimWorkspace.h"
#include "statusbar/DockItemManager.h"
#include "windows/AppHelperController.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// The constructor body runs once the members below are built, so the manager already exists while
// the workspace, the dock and the sampled list are being filled. The benchmarks don't call start()
// on it; they ask for a rebuild directly.
struct Bench {
    explicit Bench(int tiles, int sampled) {
        QList<SimDockService::Tile> list;
        for (int i = 0; i < sampled; ++i) {
            const QString name = QStringLiteral("App %1").arg(i);
            // The launch gets 0 as process identifier, and the item takes the one the launched
            // application reports, so both carry the same number.
            auto app = workspace.launch({0, name, "org.example.App" + QString::number(i), {}, {}, {}});
            applications.append(
                ApplicationItem{QString::number(app->processIdentifier()), name, i * 0.2, 1, app});
        }
        // Tile i names application i * 2, so part of the dock has no match. With 30 tiles and 40
        // applications, tiles 0 to 19 name App0 to App38, while tiles 20 to 29 name App40 to
        // App58, which were not launched.
        for (int i = 0; i < tiles; ++i)
            list.append({QRectF(i * 48, 1000, 48, 48), "org.example.App" + QString::number(i * 2)});
        const qint64 pid = workspace.launch({0, "Dock", SimDockService::dockBundleIdentifier, {}, {}, {}})
                               ->processIdentifier();
        dock.setDock(pid, QRectF(0, 1000, tiles * 48, 48), list);
    }

    UserDefaults defaults{QString()};
    NotificationCenter center;
    PreferencesManager pref{defaults, center};
    ManualClock clock;
    QueueManager queues{&clock};
    SimWorkspace workspace{false};
    SimDockService dock;
    QList<ApplicationItem> applications;
    // Declared last, since it is built from the members above; it is also destroyed first. The
    // first callback reads the list anew on each call, which is why filling it later works.
    DockItemManager manager{DockItemManager::Collaborators{pref,
                                                           center,
                                                           queues,
                                                           workspace,
                                                           dock,
                                                           [this] { return applications; },
                                                           {},
                                                           [] { return std::optional<bool>(false); },
                                                           [] {},
                                                           [] {},
                                                           {}}};
};

void BM_RebuildDockReport(benchmark::State& state) {
    Bench bench(30, 40);
    for (auto _ : state) {
        bench.manager.updateDockItems();
        benchmark::DoNotOptimize(bench.manager.dockItemList().size());
    }
}
BENCHMARK(BM_RebuildDockReport);

void BM_RedrawMarks(benchmark::State& state) {
    Bench bench(40, 40);
    AppHelperController helper(bench.manager);
    // One rebuild before the loop supplies the items. The loop then calls the helper's update
    // method itself, so only the redraw is timed. Of the 40 tiles, 20 name a launched application.
    bench.manager.updateDockItems();
    for (auto _ : state) {
        helper.dockItemManagerDidUpdate(bench.manager);
        benchmark::DoNotOptimize(helper.marks().size());
    }
}
BENCHMARK(BM_RedrawMarks);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksInWidgetApplication(argc, argv);
}
