// What one battery reading costs the status item: composing the readings line, and the whole
// redraw (state, title, icon frame) through the manager; plus the icon-set rebuild that only a
// settings or power-state change pays, and the tray's title-and-icon picture.
#include "WidgetApplicationMain.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/StatusItemPainter.h"
#include "platform/sim/SimApplicationService.h"
#include "platform/sim/SimHostStatistics.h"
#include "platform/sim/SimStatusBarService.h"
#include "platform/sim/SimSystemSettingsService.h"
#include "statusbar/StatusBarImageController.h"
#include "statusbar/StatusBarManager.h"
#include "statusbar/StatusBarTitle.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
// Turns on all seven parts of the readings line, so the composing benchmark pays for each of them;
// flags not named here keep the defaults of State.
StatusBarSettings::State everythingShown() {
    StatusBarSettings::State s;
    s.isShowTemperature = s.isShowWattage = s.isShowVoltage = s.isShowAmperage = true;
    s.isShowTimeRemaining = s.isShowRate = s.isShowPercentage = true;
    return s;
}

// A whole status item wired to simulated services. Member order matters: members are built from
// top to bottom and destroyed in reverse, and pref, preferences and manager take references to
// members declared above them. The lambdas capture this, so a Bench must stay where it was built
// and not be copied or moved.
struct Bench {
    UserDefaults defaults{QString()};
    NotificationCenter center;
    ManualClock clock;
    SimStatusBarService bar;
    SimApplicationService application;
    SimSystemSettingsService systemSettings;
    SimHostStatistics host;
    PreferencesManager pref{defaults, center};
    StatusBarPreferences::Reading reading;
    // The provider copies reading at the time of the call, so a benchmark that changes a field of
    // it is seen at the next request.
    StatusBarPreferences preferences{pref, [this] { return std::optional(reading); }, center};
    StatusBarManager manager{bar, &application, &systemSettings, pref, preferences, center, clock, host, 2.0};

    Bench() {
        for (const char* key : {"isShowBatteryStatusOnBattery", "isShowIconOnBattery",
                                "isShowPercentageOnBattery", "isShowTemperatureOnBattery",
                                "isShowWattageOnBattery", "isShowVoltageOnBattery", "isCelsiusOnBattery"})
            pref.setValue(key, true);
        // These handlers are the only path wired here from the preferences back to the manager:
        // one rebuilds the modification functions, the other redraws the image. They are set
        // before start() and the first formatting, so that a change raised there already has
        // somewhere to go.
        preferences.setHandlers([this] { manager.generateModificationFunctions(); },
                                [this] { manager.updateStatusImage(); });
        reading = {false, 80.0, false, false, -833, 12000, -10.0, 30.5, "4:30"};
        manager.start();
        preferences.formatReadings();
    }
};
} // namespace

static void BM_ComposeTitle(benchmark::State& state) {
    const StatusBarSettings::State settings = everythingShown();
    StatusBarTitle::Readings r;
    r.percent = 85.4, r.temperature = 33.26, r.power = -7.46, r.voltage = 11.94, r.amperage = -622;
    r.timeRemaining = "3:12", r.rate = 27;
    for (auto _ : state)
        benchmark::DoNotOptimize(StatusBarTitle::title(settings, r, " "));
}
BENCHMARK(BM_ComposeTitle);

static void BM_ReadingRedrawsTitleAndIcon(benchmark::State& state) {
    Bench bench;
    int i = 0;
    // The charge runs from 40.0 to 64.5 in steps of 0.5 and then falls back to 40.0, so
    // neighbouring readings differ even where the cycle wraps. The Bench is built before the loop
    // and stays out of the time.
    for (auto _ : state) {
        // A different charge every time, so the reading is never "unchanged".
        bench.reading.percent = 40.0 + (i++ % 50) * 0.5;
        benchmark::DoNotOptimize(bench.preferences.apply(bench.reading));
    }
}
BENCHMARK(BM_ReadingRedrawsTitleAndIcon);

static void BM_RebuildIconSets(benchmark::State& state) {
    Bench bench;
    for (auto _ : state)
        bench.manager.generateModificationFunctions();
}
BENCHMARK(BM_RebuildIconSets)->Unit(benchmark::kMillisecond);

// What a host's icon request costs: the frame drawn again and composed at every published height.
static void BM_ComposeHostIcons(benchmark::State& state) {
    StatusBarImageController renderer(2.0);
    // Rendered once, before the loop, so the time covers only iconAtHeight, called once per
    // published height in each iteration.
    const StatusItem::Image icon = *renderer.renderImage(13, false, std::nullopt);
    QFont font;
    font.setPointSizeF(12);
    for (auto _ : state) {
        for (int height : StatusItemPainter::iconHeights())
            benchmark::DoNotOptimize(
                StatusItemPainter::iconAtHeight(icon, "30.5℃ -10.0W 12.0V 80% ", font, Qt::black, height));
    }
}
BENCHMARK(BM_ComposeHostIcons);

// BENCHMARK_MAIN would create no application object, and Qt needs one before fonts are used.
int main(int argc, char** argv) {
    return runBenchmarksInWidgetApplication(argc, argv);
}
