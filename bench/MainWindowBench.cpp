// What the main window's content costs to build, what one page change costs from the click to
// the end of its slide (every animation frame of the cells and pages, at 60 frames a second), and
// what one refresh of the drop-down window's battery panel costs.
#include "app/PreferencesManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "statusbar/StatusBarVC.h"
#include "windows/MainViewController.h"
#include "windows/PageController.h"
#include "windows/ScreensStoryboard.h"
#include "windows/TableView.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

namespace {

const QString menuList = QStringLiteral(KORVALEN_FIXTURES "/../../resources/MenuList.plist");

// Steps animation time by hand, so that a slide runs as fast as the machine can draw it.
class SteppedDriver : public QAnimationDriver {
public:
    SteppedDriver() { install(); }
    ~SteppedDriver() override { uninstall(); }
    qint64 elapsed() const override { return m_elapsed; }
    void step(int ms) {
        QCoreApplication::processEvents();
        m_elapsed += ms;
        advance();
    }

protected:
    void start() override {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
};

} // namespace

static void BM_BuildMainViewController(benchmark::State& state) {
    ScreensStoryboard screens;
    for (auto _ : state) {
        MainViewController controller(menuList, &screens);
        controller.resize(960, 620);
        benchmark::DoNotOptimize(controller.pageController()->viewControllers().size());
    }
}
BENCHMARK(BM_BuildMainViewController)->Unit(benchmark::kMillisecond);

static void BM_PageChange(benchmark::State& state) {
    ScreensStoryboard screens;
    MainViewController controller(menuList, &screens);
    controller.resize(960, 620);
    controller.show();
    SteppedDriver driver;
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % 5;
        controller.selectMenuRow(static_cast<MainViewController::Screen>(row));
        while (controller.isAnimationRun())
            driver.step(16);
    }
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);

static void BM_BatteryPanelUpdate(benchmark::State& state) {
    UserDefaults defaults{QString()};
    NotificationCenter center;
    PreferencesManager pref{defaults, center};
    StatusBarVC panel(pref, [] { return std::optional(StatusBarVC::ReaderValues{"4:12", 212, "Good", 94}); });
    double percent = 0;
    for (auto _ : state) {
        percent = percent >= 100 ? 0 : percent + 0.37;
        panel.updateBatteryInfo(StatusBarVC::BatteryState::onBattery, "2:05", percent, 30.5);
    }
}
BENCHMARK(BM_BatteryPanelUpdate)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Benchmarks run without the application's resources: the menu shows no icons.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.svg=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
