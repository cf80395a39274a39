// The drop-down window's battery and processor panels.

#include "statusbar/StatusBarVC.h"

#include "powersaving/PowerSavingHarness.h"
#include "statusbar/StatusBarCpuUsageVC.h"

#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

namespace {

using State = StatusBarVC::BatteryState;

// The panels are never put on screen, so the helpers judge visibility relative to the panel.
class StatusBarVCTest : public ::testing::Test {
protected:
    // Numbers formatted with the default locale get a decimal point whatever the machine is set
    // to.
    StatusBarVCTest() { QLocale::setDefault(QLocale::c()); }
    // This body runs before the members are destroyed, so the shared pointer is cleared while the
    // harness's battery still exists. Left set, it would dangle into the next test. Doing it here
    // also covers a test that stops early.
    ~StatusBarVCTest() override { BatteryService::setShared(nullptr); }

    // A missing label fails the test by name and yields an empty string, so the remaining checks
    // still run.
    QString text(const QWidget& panel, const char* name) {
        auto* label = panel.findChild<QLabel*>(name);
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text() : QString();
    }
    // isVisible would be false for the children of a panel that is not shown; isVisibleTo tells
    // whether the child would appear along with it. The name must belong to an existing child.
    bool shown(const QWidget& panel, const char* name) {
        return panel.findChild<QWidget*>(name)->isVisibleTo(&panel);
    }
    int barWidth(const QWidget& panel, const char* name) { return panel.findChild<QWidget*>(name)->width(); }

    PowerSavingHarness h;
};

TEST_F(StatusBarVCTest, BarWidthsFollowThePercentageInsideTheirTrack) {
    struct Case {
        double percent;
        int width;
    };
    // The track is 242 pixels wide and the bar is rounded to whole pixels: 33% is 79.86, so 80;
    // 0.2% is 0.484, so 0; 0.21% is 0.508, so 1. Percentages outside 0 to 100 are held to the ends
    // of the track.
    for (const Case& c : {Case{50, 121}, Case{33, 80}, Case{100, 242}, Case{0, 0}, Case{0.2, 0},
                          Case{0.21, 1}, Case{104, 242}, Case{-3, 0}}) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(StatusBarVC::barWidth(c.percent), c.width);
    }
}

TEST_F(StatusBarVCTest, ChargeTextFollowsTheRawReadingsSetting) {
    struct Case {
        double percent;
        bool raw;
        const char* text;
    };
    // Raw readings are cut to two decimals, so 99.999 does not reach 100. The 0.29 row catches
    // plain truncation: 0.29 * 100 comes out just under 29 in binary and would give 0.28%. Without
    // the raw setting 85.5 rounds up to 86%.
    for (const Case& c : {Case{85.479, true, "85.47%"}, Case{85.479, false, "85%"}, Case{85.5, false, "86%"},
                          Case{0.29, true, "0.29%"}, Case{100, true, "100.00%"}, Case{99.999, true, "99.99%"},
                          Case{84.4, false, "84%"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StatusBarVC::percentText(c.percent, c.raw), c.text);
    }
}

TEST_F(StatusBarVCTest, TemperatureInBothScales) {
    EXPECT_EQ(StatusBarVC::temperatureText(25.0), "25.0℃ / 77.0℉");
    EXPECT_EQ(StatusBarVC::temperatureText(30.5), "30.5℃ / 86.9℉");
    // An absent temperature gives a single run of dashes without units, unlike the status item
    // title, which keeps the unit.
    EXPECT_EQ(StatusBarVC::temperatureText(std::nullopt), "---");
}

TEST_F(StatusBarVCTest, TitleAndTimeFollowThePowerState) {
    StatusBarVC panel(h.pref, [] { return std::nullopt; });
    struct Case {
        State state;
        const char* title;
        bool timeShown;
    };
    // One panel goes through the states in this order, so the time field hidden by the first case
    // must come back in the second. Its text is updated even while it is hidden.
    for (const Case& c :
         {Case{State::fullyCharged, "Battery Is Charged", false},
          Case{State::charging, "Time Until Full", true}, Case{State::onBattery, "Time Until Empty", true}}) {
        SCOPED_TRACE(c.title);
        panel.updateBatteryInfo(c.state, "2:05", 50, 25.0);
        EXPECT_EQ(text(panel, "timeRemainingTitle"), c.title);
        EXPECT_EQ(shown(panel, "timeRemainingTextField"), c.timeShown);
        EXPECT_EQ(text(panel, "timeRemainingTextField"), "2:05");
    }
}

TEST_F(StatusBarVCTest, FillsChargeAndTemperatureAndLeavesTheRestWithoutAReader) {
    StatusBarVC panel(h.pref, [] { return std::nullopt; });
    h.setSetting("isReadOutRawBatteryData", true);
    panel.updateBatteryInfo(State::onBattery, "3:10", 85.479, 25.0);
    EXPECT_EQ(text(panel, "stateOfChargePercent"), "85.47%");
    // 85.479% of 242 pixels is 206.86, so 207.
    EXPECT_EQ(barWidth(panel, "stateOfChargeView"), 207);
    EXPECT_EQ(text(panel, "temperatureTextField"), "25.0℃ / 77.0℉");
    // With no reader at all these fields are dashes; a reader that merely lacks the values gives 0
    // and 0%, as the next test expects.
    EXPECT_EQ(text(panel, "cycleCountTextField"), "---");
    EXPECT_EQ(text(panel, "stateOfHealthPercent"), "---");

    // The setting takes effect at the next update of the same panel, and the earlier temperature
    // must be replaced instead of left standing.
    h.setSetting("isReadOutRawBatteryData", false);
    panel.updateBatteryInfo(State::onBattery, "3:10", 85.479, std::nullopt);
    EXPECT_EQ(text(panel, "stateOfChargePercent"), "85%");
    EXPECT_EQ(text(panel, "temperatureTextField"), "---");
}

TEST_F(StatusBarVCTest, ReaderValuesAndTheirAbsence) {
    struct Case {
        const char* name;
        StatusBarVC::ReaderValues values;
        const char* cycles;
        const char* condition;
        const char* health;
        int healthBar;
    };
    // The values go by position: average time per charge, cycle count, condition, health
    // percentage. A health of 104 keeps its number in the text while its bar stops at the full 242
    // pixels.
    const Case cases[] = {
        {"AllPresent", {"4:12", 212, "Good", 50}, "212", "Good", "50%", 121},
        {"NoneOfThem", {"--:--", std::nullopt, std::nullopt, std::nullopt}, "0", "---", "0%", 0},
        {"HealthAboveFull", {"4:12", 3, "Good", 104}, "3", "Good", "104%", 242},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusBarVC panel(h.pref, [&c] { return std::optional(c.values); });
        panel.updateBatteryInfo(State::charging, "1:00", 33, 25.0);
        EXPECT_EQ(barWidth(panel, "stateOfChargeView"), 80);
        EXPECT_EQ(text(panel, "averageTimePerCharge"), c.values.averageTimePerCharge);
        EXPECT_EQ(text(panel, "cycleCountTextField"), c.cycles);
        EXPECT_EQ(text(panel, "conditionTextField"), c.condition);
        EXPECT_EQ(text(panel, "stateOfHealthPercent"), c.health);
        EXPECT_EQ(barWidth(panel, "stateOfHealthView"), c.healthBar);
        EXPECT_EQ(panel.stateOfHealthConstraint(), c.healthBar);
        EXPECT_LE(barWidth(panel, "stateOfHealthView"), barWidth(panel, "stateOfHealthViewTrack"));
    }
}

TEST_F(StatusBarVCTest, WithoutABatteryThePanelSaysSo) {
    const StatusBarVC::ReaderValues values{"4:12", 212, "Good", 50};
    StatusBarVC panel(h.pref, [&values] { return std::optional(values); });
    // A percentage that is not a number marks the missing battery. The reader function still
    // supplies 212 cycles, Good and 50%, and the dashes must win over them.
    panel.updateBatteryInfo(State::onBattery, "--:--", std::numeric_limits<double>::quiet_NaN(),
                            std::nullopt);
    EXPECT_EQ(text(panel, "timeRemainingTitle"), "No battery");
    EXPECT_TRUE(panel.findChild<QLabel*>("timeRemainingTextField")->isHidden());
    EXPECT_EQ(text(panel, "stateOfChargePercent"), "---");
    EXPECT_EQ(barWidth(panel, "stateOfChargeView"), 0);
    EXPECT_EQ(text(panel, "temperatureTextField"), "---");
    EXPECT_EQ(text(panel, "cycleCountTextField"), "---");
    EXPECT_EQ(text(panel, "conditionTextField"), "---");
    EXPECT_EQ(text(panel, "stateOfHealthPercent"), "---");
    EXPECT_EQ(barWidth(panel, "stateOfHealthView"), 0);
    EXPECT_EQ(text(panel, "averageTimePerCharge"), "--:--");
}

TEST_F(StatusBarVCTest, ReadsTheSharedBatteryReader) {
    // The panel below gets no reader function of its own and takes its values from the shared
    // reader, which therefore has to be set before the update.
    BatteryService::setShared(&h.battery);
    h.read({});
    StatusBarVC panel(h.pref);
    panel.updateBatteryInfo(State::onBattery, h.battery.timeRemaining(), 50, h.battery.temperature());
    EXPECT_EQ(text(panel, "cycleCountTextField"), "212");
    // The expected texts come from the battery itself, so these checks cover the wiring; the
    // dereferences need the harness's reading to contain the values.
    EXPECT_EQ(text(panel, "conditionTextField"), *h.battery.localizedHealth());
    EXPECT_EQ(text(panel, "stateOfHealthPercent"), QString::number(*h.battery.capacityHealthPercent()) + "%");
    EXPECT_EQ(text(panel, "averageTimePerCharge"), h.battery.averageTimePerCharge());
    EXPECT_EQ(text(panel, "temperatureTextField"), "30.5℃ / 86.9℉");
}

TEST_F(StatusBarVCTest, CpuPanelShowsSystemUserAndIdleInThatOrder) {
    StatusBarCpuUsageVC panel;
    // The arguments are system, user and idle, in that order; 12.34 rounds down to 12.3 and 82.66
    // up to 82.7.
    panel.updateCpuUsage(12.34, 5.0, 82.66);
    EXPECT_EQ(text(panel, "cpuSystem"), "12.3%");
    EXPECT_EQ(text(panel, "cpuUser"), "5.0%");
    EXPECT_EQ(text(panel, "cpuIdle"), "82.7%");
    EXPECT_EQ(StatusBarCpuUsageVC::percentText(0.05), "0.1%");
    EXPECT_EQ(StatusBarCpuUsageVC::percentText(100), "100.0%");
}

} // namespace
