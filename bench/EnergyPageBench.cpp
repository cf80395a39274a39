// What the energy page's refreshes cost: one reload of the processor-usage table after a sample
// (20 and 200 applications), one 2-second tick of the current chart (readings and the stepped
// series updated in place, with and without drawing the chart), and one layout of the drop-down
// window's significant-energy panel with ten applications.
#include "WidgetApplicationMain.h"
#include "app/BatteryService.h"
#include "app/EnergyService.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimPowerSourceService.h"
#include "platform/sim/SimProcessStatisticsTool.h"
#include "platform/sim/SimWorkspace.h"
#include "statusbar/UsingSignificantEnergyVC.h"
#include "windows/CPUUsageVC.h"
#include "windows/EnergyVC.h"

#include <QApplication>
#include <QChartView>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

// A sampler whose latest sample lists `count` running applications.
struct Sampled {
    explicit Sampled(int count) {
        sampler.setAppName(QStringLiteral("Korvalen"));
        // Two blocks of text, with the applications' rows in the second only. For a count of 20
        // the rows run from "5000 20 2" down to "5019 1 0.1", and their identifiers equal those
        // launched in the workspace.
        QByteArray out = "Processes: 1 total\nPID %CPU POWER\n1 0 0\nProcesses: 2 total\nPID %CPU POWER\n";
        for (int i = 0; i < count; ++i) {
            RunningApplication::Info info;
            info.processIdentifier = 5000 + i;
            info.localizedName = QStringLiteral("Application %1").arg(i);
            workspace.launch(info);
            out += QByteArray::number(5000 + i) + ' ' + QByteArray::number(count - i) + ' ' +
                   QByteArray::number((count - i) * 0.1) + '\n';
        }
        tool.setOutput(out);
        // The timer exists only to be passed to the sampler. Its action is empty, and the manual
        // clock is not advanced, so it does not fire.
        auto timer = clock.scheduleTimer(
            1, false, [](Timer&) {}, false);
        sampler.updateDataWithTimer(*timer);
        // The event loop does not run during this wait, so isRun() has to clear without help from
        // the main thread.
        while (sampler.isRun())
            QThread::msleep(1);
        // The order matters: the barrier lets queued background work finish, and then the main
        // thread handles the events that work has posted. Handling events first could leave the
        // page with no sample to show.
        queues.backgroundGlobalQueue().syncBarrier([] {});
        QCoreApplication::processEvents();
    }

    ManualClock clock;
    QueueManager queues{&clock};
    NotificationCenter center;
    UsageReporter reporter;
    SimWorkspace workspace{false};
    SimProcessStatisticsTool tool;
    // Follows the workspace, tool, center, clock, queues and reporter it is built from, as members
    // are initialised in order of declaration.
    EnergyService sampler{workspace, tool, center, clock, queues, reporter};
    UserDefaults defaults{QString()};
    PreferencesManager pref{defaults, center};
};

} // namespace

static void BM_CpuTableReload(benchmark::State& state) {
    // The sample is taken here, before the loop, so each timed reload works on the same finished
    // sample of 20 or 200 applications.
    Sampled sampled(static_cast<int>(state.range(0)));
    CPUUsageVC page([&] { return &sampled.sampler; }, sampled.workspace, sampled.clock, sampled.center,
                    sampled.pref, sampled.reporter);
    page.resize(690, 420);
    for (auto _ : state) {
        page.reloadData();
        benchmark::DoNotOptimize(page.applicationList().size());
    }
}
BENCHMARK(BM_CpuTableReload)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

static void BM_EnergyChartTick(benchmark::State& state) {
    // Argument 0 times the update alone and argument 1 adds the drawing, so the difference between
    // the two results is the cost of drawing.
    const bool draw = state.range(0) != 0;
    ManualClock clock;
    QueueManager queues{&clock};
    NotificationCenter center;
    UserDefaults defaults{QString()};
    PreferencesManager pref{defaults, center};
    UsageReporter reporter;
    SimPowerSourceService power;
    BatteryService battery{power, pref, center, clock, queues};
    // Read before the page is made, so the battery service has had its first reading when the
    // ticks begin. No timer drives them: the loop calls updateData() itself.
    battery.readPowerSources();
    EnergyVC page([&] { return &battery; }, pref, clock, reporter, {});
    page.resize(690, 600);
    page.show();
    for (auto _ : state) {
        page.updateData();
        // grab() renders the chart view into a pixmap at once, where a plain update() would only
        // schedule a paint event that this loop never handles.
        if (draw)
            benchmark::DoNotOptimize(page.energyChartView()->grab());
    }
}
BENCHMARK(BM_EnergyChartTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_SignificantEnergyLayout(benchmark::State& state) {
    // Ten applications, with processor values from 10 down to 1 and power values from 1 down to
    // 0.1.
    Sampled sampled(10);
    UsingSignificantEnergyVC panel(sampled.sampler, sampled.workspace);
    panel.resize(287, 50);
    for (auto _ : state) {
        panel.updateLayout();
        benchmark::DoNotOptimize(panel.height());
    }
}
BENCHMARK(BM_SignificantEnergyLayout)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return runBenchmarksInWidgetApplication(argc, argv);
}
