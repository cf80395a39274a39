// The energy page: live readings, the stepped current chart and the switch between its sections.

#include "windows/EnergyVC.h"

#include "foundation/UsageReporter.h"
#include "support/BatteryHarness.h"
#include "support/ManualAnimationDriver.h"
#include "windows/ChartPageController.h"
#include "windows/ToggleButton.h"

#include <QLabel>
#include <QLineSeries>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The chart is expected in orange while the battery drains and in green while current flows into
// it.
const QColor green(83, 215, 105);
const QColor orange(253, 148, 38);

TEST(EnergyReadings, TextsOfTheThreeReadings) {
    // The text is worked out while the table is being built, so the name put into the trace is
    // what tells which row failed.
    struct Case {
        const char* name;
        QString text;
        const char* expected;
    };
    // Each text has one decimal, and a missing reading becomes three dashes with the unit kept.
    // 7.25 is exact in binary, so it is a true tie: formatting that rounds ties to even would give
    // 7.2, not the 7.3 wanted here. 12345 mV is 12.345 V and shows as 12.3.
    for (const Case& c : {
             Case{"12345 mV", EnergyVC::voltageText(12345), "12.3 V"},
             Case{"7.25 W rounds half up", EnergyVC::powerText(7.25), "7.3 Watts"},
             Case{"-7.25 W rounds away from zero", EnergyVC::powerText(-7.25), "-7.3 Watts"},
             Case{"0.04 W keeps an integer digit", EnergyVC::powerText(0.04), "0.0 Watts"},
             Case{"-1200 mA", EnergyVC::amperageText(-1200), "-1200 mA"},
             Case{"no current", EnergyVC::amperageText(std::nullopt), "--- mA"},
             Case{"no power", EnergyVC::powerText(std::nullopt), "--- Watts"},
             Case{"no voltage", EnergyVC::voltageText(std::nullopt), "--- V"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
    // A value's position in the list is its x. Each value is held until the next position and then
    // jumps, so n values give 2n - 1 points: three values become five.
    EXPECT_EQ(EnergyVC::stepPoints({3, 5, 4}), (QList<QPointF>{{0, 3}, {1, 3}, {1, 5}, {2, 5}, {2, 4}}));
}

// The page is made by its member initialiser, before the constructor body switches logging on. It
// therefore has to stay declared after the harness and the reporter it is given.
class EnergyVCTest : public ::testing::Test {
protected:
    EnergyVCTest() {
        h.preferences.setValue("isEnableBatteryUsageLogging", true);
        reporter.setAllowed([] { return true; });
    }
    ~EnergyVCTest() override { page.reset(); }

    std::unique_ptr<EnergyVC> make(bool withSections = true) {
        auto energy =
            std::make_unique<EnergyVC>([this] { return &h.battery; }, h.preferences, h.clock, reporter,
                                       [withSections](const QString& id) -> QWidget* {
                                           if (!withSections)
                                               return nullptr;
                                           // A plain controller stands for each section and
                                           // carries the requested identifier as its object name.
                                           auto* section = new ViewController;
                                           section->setObjectName(id);
                                           return section;
                                       });
        energy->resize(690, 600);
        return energy;
    }
    // The sign picks the two flags: a negative current clears both, zero sets only the first, and
    // a positive one sets both.
    void current(qint64 milliamps, qint64 millivolts = 12000) {
        auto reading = SimPowerSourceService::laptopReading(50, milliamps >= 0, milliamps > 0);
        reading.registry["Amperage"] = milliamps;
        reading.registry["InstantAmperage"] = milliamps;
        reading.registry["Voltage"] = millivolts;
        h.read(reading);
    }
    QList<double> drawn() const {
        QList<double> ys;
        for (const QPointF& p : page->chartSeries()->points())
            ys << p.y();
        return ys;
    }

    BatteryHarness h;
    UsageReporter reporter;
    ManualAnimationDriver driver;
    std::unique_ptr<EnergyVC> page = make();
};

TEST_F(EnergyVCTest, FirstAppearanceThenPluggingIn) {
    current(-1200);
    page->show();
    // The chart takes the size of the current without its sign, while the text keeps the sign.
    // Three values make 2 * 3 - 1 = 5 drawn points, and the power is -1.2 A * 12 V = -14.4 W.
    EXPECT_EQ(page->chartValues(), (QList<double>{1200, 1200, 1200}));
    EXPECT_EQ(page->seriesColour(), orange);
    EXPECT_EQ(drawn(), (QList<double>{1200, 1200, 1200, 1200, 1200}));
    EXPECT_EQ(page->amperage()->text(), "-1200 mA");
    EXPECT_EQ(page->voltage()->text(), "12.0 V");
    EXPECT_EQ(page->power()->text(), "-14.4 Watts");

    current(500);
    QLineSeries* series = page->chartSeries();
    h.clock.advance(2);
    // Once the current changes direction the old 1200s are gone, so one colour never covers values
    // of both directions.
    EXPECT_EQ(page->chartValues(), (QList<double>{500, 500}));
    EXPECT_EQ(page->seriesColour(), green);
    EXPECT_EQ(page->chartSeries(), series) << "the series is updated in place";
    EXPECT_EQ(page->amperage()->text(), "500 mA");

    // Twenty more steps of two seconds are enough to fill the chart, which then stops growing at
    // its maximum.
    h.clock.advance(2 * 20);
    EXPECT_EQ(page->chartValues().size(), EnergyVC::maximumChartValues);
}

TEST_F(EnergyVCTest, TheTimerRunsOnlyWhileShownAndAbsentReadingsAddNothing) {
    current(-800);
    page->show();
    EXPECT_TRUE(page->hasChartUpdateTimer());
    page->hide();
    EXPECT_FALSE(page->hasChartUpdateTimer());
    // Ten seconds would bring several new points if the timer were still running while the page is
    // hidden.
    h.clock.advance(10);
    EXPECT_EQ(page->chartValues().size(), 3);
    page->show();
    EXPECT_EQ(page->chartValues().size(), 5) << "two more points each time the page appears";

    // After a failed read the next tick has no value to add: the five points stay and only the
    // text changes.
    h.failedRead();
    h.clock.advance(2);
    EXPECT_EQ(page->chartValues().size(), 5);
    EXPECT_EQ(page->amperage()->text(), "--- mA");
}

TEST_F(EnergyVCTest, AppearingIsReportedWhenSharing) {
    // The preference and the permission given to the reporter in the fixture are both on here.
    h.preferences.setValue("isShareAnonymousUsageData", true);
    page->show();
    const auto events = reporter.recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Main Window");
    EXPECT_EQ(events[0].properties, (QVariantMap{{"Section", "Energy"}}));
}

TEST_F(EnergyVCTest, SwitchingSectionsRefusesClicksWhileItRuns) {
    page->show();
    EXPECT_TRUE(page->energyButton()->isOn());
    // A button that is on ignores clicks.
    QTest::mouseClick(page->energyButton(), Qt::LeftButton);
    EXPECT_FALSE(page->isAnimationRun());

    QTest::mouseClick(page->batteryUsageButton(), Qt::LeftButton);
    EXPECT_TRUE(page->isAnimationRun());
    EXPECT_TRUE(page->batteryUsageButton()->isOn());
    EXPECT_FALSE(page->energyButton()->isEnableMouseDown());
    // This stops in the middle of the switch. The click and the direct call are both refused, so
    // the page itself guards against a second switch, not just the button.
    driver.run(100);
    QTest::mouseClick(page->energyButton(), Qt::LeftButton);
    page->changeEnergyType(page->energyButton());
    EXPECT_TRUE(page->batteryUsageButton()->isOn());
    driver.run(400);
    EXPECT_FALSE(page->isAnimationRun());
    EXPECT_TRUE(page->energyButton()->isEnableMouseDown());
    EXPECT_EQ(page->pageController()->currentIndex(), 1);
}

// Page 0 is the processor section, 1 the battery list and 2 the disabled page. While the battery
// section shows, changing the preference alone moves between 1 and 2, with no click.
TEST_F(EnergyVCTest, LoggingOffShowsTheDisabledPageAndOnBringsTheListBack) {
    page->show();
    page->changeEnergyType(page->batteryUsageButton());
    driver.run(400);
    ASSERT_EQ(page->pageController()->currentIndex(), 1);

    h.preferences.setValue("isEnableBatteryUsageLogging", false);
    driver.run(400);
    EXPECT_EQ(page->pageController()->currentIndex(), 2);
    EXPECT_TRUE(page->pageController()->page(2)->isVisible());

    h.preferences.setValue("isEnableBatteryUsageLogging", true);
    driver.run(400);
    EXPECT_EQ(page->pageController()->currentIndex(), 1);

    // Off while the processor section shows: a later switch lands on the disabled page.
    page->changeEnergyType(page->energyButton());
    driver.run(400);
    h.preferences.setValue("isEnableBatteryUsageLogging", false);
    EXPECT_EQ(page->pageController()->currentIndex(), 0);
    page->changeEnergyType(page->batteryUsageButton());
    driver.run(400);
    EXPECT_EQ(page->pageController()->currentIndex(), 2);
}

TEST_F(EnergyVCTest, WithoutSectionsTheButtonsStillWork) {
    // The replacement is built before the assignment destroys the fixture's page. Having no pages
    // means there is nothing to animate, so the switch is over at once and the buttons stay
    // enabled.
    page = make(false);
    page->show();
    EXPECT_TRUE(page->pageController()->viewControllers().isEmpty());
    page->changeEnergyType(page->batteryUsageButton());
    EXPECT_FALSE(page->isAnimationRun());
    EXPECT_TRUE(page->energyButton()->isEnableMouseDown());
    EXPECT_TRUE(page->batteryUsageButton()->isOn());
    page->changeEnergyType(page->energyButton());
    EXPECT_TRUE(page->energyButton()->isOn());
}

} // namespace
