// Saves the battery health and details pages inside the main window, on the simulated laptop and
// on a sysfs tree, and the About window and the permission alert, in a light and a dark palette
// (build/artifacts/pages-*.png, about-*.png, permission-alert-*.png).

#include "foundation/BundleInfo.h"
#include "foundation/UsageReporter.h"
#include "platform/linux/SysfsPowerSourceService.h"
#include "support/BatteryHarness.h"
#include "support/ManualAnimationDriver.h"
#include "support/ScreenshotKit.h"
#include "windows/AboutViewController.h"
#include "windows/AboutWindowsController.h"
#include "windows/BatteryHealthVC.h"
#include "windows/DetailsVC.h"
#include "windows/MainViewController.h"
#include "windows/PermissionAlertVC.h"
#include "windows/ScreensStoryboard.h"
#include "windows/WindowController.h"
#include "windows/WindowManager.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPalette>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Starts from a default palette and replaces the roles listed here; setColor() without a group
// applies to the active, inactive and disabled states alike.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(36, 36, 40));
    p.setColor(QPalette::WindowText, QColor(236, 236, 240));
    p.setColor(QPalette::Base, QColor(28, 28, 31));
    p.setColor(QPalette::AlternateBase, QColor(44, 44, 49));
    p.setColor(QPalette::Text, QColor(236, 236, 240));
    p.setColor(QPalette::Button, QColor(52, 52, 58));
    p.setColor(QPalette::ButtonText, QColor(236, 236, 240));
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 160));
    p.setColor(QPalette::Highlight, QColor(21, 126, 251));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// A null sysfsFixture selects the simulated laptop; otherwise it names a directory below the sysfs
// fixtures. The name ends up both in the picture's file name and in the test's name.
struct Variant {
    const char* name;
    const char* sysfsFixture;
    bool dark;
};

class PagesScreenshot : public ::testing::TestWithParam<Variant> {};

TEST_P(PagesScreenshot, SavesBothPagesInTheMainWindow) {
    const Variant& v = GetParam();
    const QString dir = ScreenshotKit::artifactsDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    // The palette belongs to the whole application, so it is kept here and put back at the end.
    // Otherwise a dark case would colour the tests that run after it.
    const QPalette original = QApplication::palette();
    if (v.dark)
        QApplication::setPalette(darkPalette());
    // With a fixed default locale, numbers and dates formatted through it look the same on
    // differently configured machines. It is set before the pages are created.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    BatteryHarness h;
    std::unique_ptr<PowerSourceService> sysfs;
    std::unique_ptr<BatteryService> sysfsBattery;
    // Points at the harness's own service or at the one built on sysfs below. The page factories
    // copy this pointer, so the choice must be made before they are registered, and the service
    // must outlive the windows.
    BatteryService* battery = &h.battery;
    if (v.sysfsFixture) {
        // The battery service keeps working on *sysfs, so the source is created first. Its pointer
        // is also declared first, which means it is destroyed after the service.
        sysfs = std::make_unique<SysfsPowerSourceService>(QStringLiteral(KORVALEN_FIXTURES "/sysfs/") +
                                                          v.sysfsFixture);
        sysfsBattery = std::make_unique<BatteryService>(*sysfs, h.preferences, h.center, h.clock, h.queues);
        battery = sysfsBattery.get();
        battery->readPowerSources();
    } else {
        h.source.setReading(SimPowerSourceService::laptopReading(73.0));
        battery->readPowerSources();
    }
    h.drain();

    UsageReporter usage;
    ScreensStoryboard screens;
    screens.registerPage("BatteryHealthVC", [&] {
        return new BatteryHealthVC([battery] { return battery; }, h.preferences, h.center, usage);
    });
    screens.registerPage("DetailsVC",
                         [&] { return new DetailsVC([battery] { return battery; }, h.preferences, usage); });
    // Steps the animations by hand instead of waiting for real time. Each run(800) after
    // showScreen() carries the slide to its end, so the picture shows the new page at rest.
    ManualAnimationDriver driver;
    {
        // The inner block ends the window manager's life while the pages' battery, preferences and
        // storyboard still exist, and before the locale and palette are changed back.
        WindowManager windows(usage, [] { return false; });
        windows.setScreensStoryboard(&screens);
        windows.showMainWindow();
        QWidget* window = windows.windowController()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QString prefix = dir + "/pages-" + v.name;
        EXPECT_TRUE(window->grab().save(prefix + "-health.png"));
        // Screen 4 is the details page and screen 0 the health page. Going back to 0 gives a third
        // picture, which shows whether the health page looks the same after sliding out and in.
        windows.showScreen(4);
        driver.run(800);
        EXPECT_TRUE(window->grab().save(prefix + "-details.png"));
        windows.showScreen(0);
        driver.run(800);
        EXPECT_TRUE(window->grab().save(prefix + "-health-after-slide.png"));
        windows.releaseWindowController();
        // Objects released with deleteLater() would normally wait for an event loop to take them.
        // Sending the DeferredDelete events here destroys them now, while the services they use
        // are alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QLocale::setDefault(QLocale::c());
    QApplication::setPalette(original);
}

// Pairs both battery sources with both palettes. The sysfs cases also differ in state: the light
// one is charging, the dark one discharging.
const Variant variants[] = {{"sim-light", nullptr, false},
                            {"sim-dark", nullptr, true},
                            {"sysfs-light", "charge-laptop-charging", false},
                            {"sysfs-dark", "energy-laptop-discharging", true}};

// GoogleTest accepts no hyphens in parameter names, so "sim-light" becomes "sim_light" in the
// test's name. The picture files keep the hyphen.
INSTANTIATE_TEST_SUITE_P(Looks, PagesScreenshot, ::testing::ValuesIn(variants), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// The parameter is true for the dark palette and false for the light one.
class SmallWindowsScreenshot : public ::testing::TestWithParam<bool> {};

TEST_P(SmallWindowsScreenshot, SavesTheAboutWindowAndThePermissionAlert) {
    const bool dark = GetParam();
    const QString suffix = dark ? "-dark.png" : "-light.png";
    const QString dir = ScreenshotKit::artifactsDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QPalette original = QApplication::palette();
    if (dark)
        QApplication::setPalette(darkPalette());
    {
        // Harness and windows live in an inner block, so they are gone when the original palette
        // is put back.
        BatteryHarness h;
        UsageReporter usage;
        AboutWindowsController about([&]() -> std::unique_ptr<QWidget> {
            return std::make_unique<AboutViewController>(BundleInfo::mainInfoDictionary(), h.preferences,
                                                         usage);
        });
        about.showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about.window()));
        EXPECT_TRUE(about.window()->grab().save(dir + "/about" + suffix));
        about.close();

        // The two hooks stay empty because no button is pressed here; the alert is only shown and
        // grabbed.
        PermissionAlertVC alert(h.preferences, usage, {}, {});
        alert.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&alert));
        EXPECT_TRUE(alert.grab().save(dir + "/permission-alert" + suffix));
    }
    QApplication::setPalette(original);
}

// Bool() yields false and then true, giving the tests the names Light and Dark.
INSTANTIATE_TEST_SUITE_P(Palettes, SmallWindowsScreenshot, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Dark" : "Light"); });

} // namespace
