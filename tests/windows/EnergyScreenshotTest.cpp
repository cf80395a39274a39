// Saves the energy page with both of its sections inside the main window, the power-saving page,
// and the status popup with its four panels, in a light and a dark palette, on the simulated
// laptop with several applications running (build/artifacts/energy-*.png, popup-energy-*.png).

#include "history/HistoryManager.h"
#include "history/UsageQueries.h"
#include "platform/sim/SimBluetoothService.h"
#include "platform/sim/SimWiFiService.h"
#include "powersaving/FlightModeManager.h"
#include "statusbar/StatusBarFixture.h"
#include "support/BatteryHarness.h"
#include "support/EnergySamplerKit.h"
#include "support/ManualAnimationDriver.h"
#include "support/ScreenshotKit.h"
#include "windows/BatteryUsageVC.h"
#include "windows/CPUUsageTableView.h"
#include "windows/CPUUsageVC.h"
#include "windows/ChartPageController.h"
#include "windows/DisabledScreenVC.h"
#include "windows/EnergyVC.h"
#include "windows/FlightModeManagerControls.h"
#include "windows/MainViewController.h"
#include "windows/SaveBatteryPowerVC.h"
#include "windows/ScreensStoryboard.h"
#include "windows/StatusBarPanels.h"
#include "windows/ToggleButton.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The name becomes part of the picture's file name. The light palette comes from the style itself,
// not from the application's current palette, so it stays the same whatever was set before.
std::vector<std::pair<const char*, QPalette>> palettes() {
    return {{"light", QApplication::style()->standardPalette()}, {"dark", ScreenshotKit::darkPalette()}};
}

// The desktop's icon theme, as a desktop session would set it.
void useIconTheme() {
    // The path is added to the existing ones and only when absent, so the second test's call does
    // not add it twice.
    if (!QIcon::themeSearchPaths().contains(QStringLiteral("/usr/share/icons")))
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    // An empty name or "hicolor", the bare fallback theme, means no desktop theme has been chosen.
    // A theme the session did choose is kept.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

// Both tests show these rows. One accessory sits among regular applications, and the identifiers
// also feed the logged figures worked out in the first test.
const std::vector<EnergySamplerKit::Row> applications = {
    {4101, "Web Browser", 38.5, 9.4, RunningApplication::ActivationPolicy::Regular, "web-browser"},
    {4102, "Terminal", 12.0, 3.1, RunningApplication::ActivationPolicy::Regular, "utilities-terminal"},
    {4103, "Text Editor", 6.2, 1.9, RunningApplication::ActivationPolicy::Regular, "accessories-text-editor"},
    {4104, "Music", 3.4, 0.8, RunningApplication::ActivationPolicy::Regular, "audio-x-generic"},
    {4105, "Sync Helper", 1.1, 0.3, RunningApplication::ActivationPolicy::Accessory, ""},
    {4106, "Files", 0.4, 0.1, RunningApplication::ActivationPolicy::Regular, "system-file-manager"},
};

TEST(EnergyScreenshotTest, SavesTheEnergyAndPowerSavingPages) {
    ASSERT_TRUE(QDir().mkpath(ScreenshotKit::artifactsDir()));
    // Numbers and dates in the pictures would otherwise follow the locale of the machine that runs
    // the test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    useIconTheme();
    ManualAnimationDriver driver;
    BatteryHarness h;
    // With logging off, the energy page would show its disabled page in place of the battery usage
    // list.
    h.preferences.setValue("isEnableBatteryUsageLogging", true);
    h.preferences.setValue("isTurnWiFiOff", true);
    UsageReporter usage;
    EnergySamplerKit kit;
    kit.script(applications);
    QTemporaryDir dir;
    // The manager writes below the temporary directory. The directory is declared first, so it is
    // removed only after the manager has been destroyed.
    HistoryManager history(h.queues, h.clock, h.defaults, h.center, usage, h.preferences, &h.battery,
                           dir.path());
    history.start();
    UsageQueries queries(h.clock, [&] { return h.battery.lastChargeDate(); });
    QList<ApplicationItem> logged;
    // The first figure is made from the process identifier, so it varies between rows but not
    // between runs: 4101 leaves 6 after division by 7 and gives (6 + 1) * 1.7 = 11.9, while 4102
    // leaves 0 and gives 1.7.
    for (const RunningApplicationPtr& app : kit.workspace.runningApplications())
        logged.append({QString::number(app->processIdentifier()), app->localizedName(),
                       double(app->processIdentifier() % 7 + 1) * 1.7, 2.0, app});
    // The rows are written on the database queue, and the call returns once they are in. Six
    // batches go back in steps of ten minutes, each one application shorter: the batch for now has
    // all six, the one from 50 minutes ago only the first. The applications thus end up with
    // different amounts of history.
    h.queues.databaseSync([&] {
        for (int i = 0; i < 6; ++i)
            history.writeEnergyRows(h.clock.now().addSecs(-600 * i), h.clock.timeZone(),
                                    logged.mid(0, 6 - i));
    });

    ScreensStoryboard screens;
    // The factories capture the locals above by reference, so those must outlive each window that
    // asks for a page. They are registered once and serve both palettes.
    screens.registerPage("EnergyVC", [&] {
        return new EnergyVC([&] { return &h.battery; }, h.preferences, h.clock, usage,
                            [&](const QString& id) -> QWidget* {
                                if (id == QLatin1String("CPUUsageVC"))
                                    return new CPUUsageVC([&] { return &kit.sampler; }, kit.workspace,
                                                          kit.clock, kit.center, h.preferences, usage);
                                if (id == QLatin1String("BatteryUsageVC"))
                                    return new BatteryUsageVC(BatteryUsageVC::Services{
                                        h.queues, [&] { return history.connection(); },
                                        [&] { return &queries; }, [&] { return &h.battery; }, &kit.workspace,
                                        h.preferences, h.center, usage});
                                if (id == QLatin1String("DisabledScreenVC"))
                                    return new DisabledScreenVC("Battery usage logging is turned off.", {});
                                // An identifier not listed here gives no section.
                                return nullptr;
                            });
    });
    screens.registerPage("SaveBatteryPowerVC",
                         [&] { return new SaveBatteryPowerVC(h.preferences, h.defaults, usage, [] {}); });

    for (const auto& [paletteName, palette] : palettes()) {
        // The palette belongs to the whole application, so the old one is kept and put back after
        // each round.
        const QPalette previous = QApplication::palette();
        QApplication::setPalette(palette);
        MainViewController window(MainViewController::defaultMenuListPath(), &screens);
        window.resize(960, 620);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // All values are negative, a battery being drained. They differ enough to give the stepped
        // chart visible steps.
        const qint64 currents[] = {-1450, -1380, -1620, -1500, -1710, -1300, -1450};
        auto reading = [&](qint64 milliamps) {
            // Both current entries get the same number, so it does not matter which one the page
            // reads. The explicit qint64 gives the voltage the same integer type as the currents.
            auto r = SimPowerSourceService::laptopReading(64, false, false);
            r.registry["Amperage"] = milliamps;
            r.registry["InstantAmperage"] = milliamps;
            r.registry["Voltage"] = qint64(12345);
            h.read(r);
        };
        // The page adds chart points as soon as it appears, so a reading has to be in place before
        // the energy row is selected.
        reading(currents[0]);
        window.selectMenuRow(MainViewController::Screen::energy);
        driver.run(600);
        kit.drain();
        // After each reading the clock moves two seconds, which lets the chart's timer take the
        // value in before the next reading replaces it.
        for (qint64 milliamps : currents) {
            reading(milliamps);
            h.clock.advance(2);
        }
        auto* energy = qobject_cast<EnergyVC*>(window.pageController()->page(1));
        ASSERT_NE(energy, nullptr);
        auto* cpu = qobject_cast<CPUUsageVC*>(energy->pageController()->page(0));
        ASSERT_NE(cpu, nullptr);
        // The picture should also show how a selected row looks.
        cpu->tableView()->selectRow(1);
        ASSERT_TRUE(window.grab().save(
            QStringLiteral("%1/energy-cpu-%2.png").arg(ScreenshotKit::artifactsDir(), paletteName)));

        QTest::mouseClick(energy->batteryUsageButton(), Qt::LeftButton);
        driver.run(400);
        // The empty job returns only when the database work queued before it is done. The events
        // processed next then bring the results to the list, so the order of these two calls
        // matters.
        h.queues.databaseSync([] {});
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.grab().save(QStringLiteral("%1/energy-battery-usage-%2.png")
                                           .arg(ScreenshotKit::artifactsDir(), paletteName)));

        window.selectMenuRow(MainViewController::Screen::saveBatteryPower);
        driver.run(600);
        ASSERT_TRUE(window.grab().save(
            QStringLiteral("%1/save-power-%2.png").arg(ScreenshotKit::artifactsDir(), paletteName)));
        window.hide();
        QApplication::setPalette(previous);
    }
}

// Members are built in the order they are declared, whatever the initialiser list says: the two
// radios and the queues come before the flight mode manager, that before its controls, and the
// panels last because they take the controls, the queues and the kit.
class PopupScreenshotTest : public StatusBarFixture {
protected:
    PopupScreenshotTest()
        : queues(&clock)
        , flight(wifi, bluetooth, defaults, center, queues)
        , controls(flight)
        , panels(
              *manager, *pref, controls, queues,
              [] {
                  // Fixed reader values keep the battery panel's texts the same in each run.
                  return std::optional(StatusBarVC::ReaderValues{"5:40", 212, "Good", 94});
              },
              &kit.sampler, &kit.workspace) {
        // The constructor body runs after all members exist, so the panels are already built when
        // the status bar starts.
        manager->start();
        preferences->startObserving();
    }

    SimWiFiService wifi;
    SimBluetoothService bluetooth;
    QueueManager queues;
    FlightModeManager flight;
    FlightModeManagerControls controls;
    EnergySamplerKit kit;
    StatusBarPanels panels;
};

TEST_F(PopupScreenshotTest, SavesThePopupWithItsFourPanels) {
    ASSERT_TRUE(QDir().mkpath(ScreenshotKit::artifactsDir()));
    useIconTheme();
    kit.sample(applications);
    for (const auto& [paletteName, palette] : palettes()) {
        const QPalette previous = QApplication::palette();
        QApplication::setPalette(palette);
        StatusBarMenu* menu = manager->statusBarMenu();
        ASSERT_NE(menu, nullptr);
        menu->popup(QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // The processor figures are sent by hand once the menu is on screen. They add up to a
        // whole: 7.5 + 18.25 + 74.25 = 100.
        emit manager->cpuUsageDidUpdate(7.5, 18.25, 74.25);
        QCoreApplication::processEvents();
        ASSERT_TRUE(menu->grab().save(
            QStringLiteral("%1/popup-energy-%2.png").arg(ScreenshotKit::artifactsDir(), paletteName)));
        menu->hide();
        QApplication::setPalette(previous);
    }
}

} // namespace
