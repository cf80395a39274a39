// The battery health page over a real battery reader fed by the simulated laptop.

#include "windows/BatteryHealthVC.h"

#include "foundation/UsageReporter.h"
#include "platform/linux/SysfsPowerSourceService.h"
#include "support/BatteryHarness.h"
#include "support/ManualAnimationDriver.h"
#include "windows/LayoutConstraint.h"

#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Bundles the simulated laptop and the page under test. The page is declared last because its
// constructor takes references to the members before it, and so it is also destroyed before them.
// The reader is passed as a callback; with withReader false it returns null, which stands for a
// machine without a battery reader.
struct HealthPage {
    explicit HealthPage(bool withReader = true)
        : page([this, withReader] { return withReader ? &h.battery : nullptr; }, h.preferences, h.center,
               usage) {
        // Permission is granted here so that the sharing preference alone decides whether an event
        // is recorded.
        usage.setAllowed([] { return true; });
        page.resize(690, 620);
    }
    // The laptop with some registry keys replaced; an invalid value removes the key.
    void read(const QVariantMap& registry = {}) {
        // Each call starts again from the full laptop reading, so keys replaced by an earlier call
        // do not carry over.
        auto reading = SimPowerSourceService::laptopReading();
        for (auto it = registry.begin(); it != registry.end(); ++it) {
            // An invalid QVariant differs from zero: a DesignCycleCount9C of 0 stays in the
            // registry and shows as "0", while a removed one shows as "---".
            if (it->isValid())
                reading.registry.insert(it.key(), *it);
            else
                reading.registry.remove(it.key());
        }
        h.read(reading);
    }
    // Looks the label up by object name and dereferences the result at once, so a renamed widget
    // crashes the test instead of failing an expectation.
    QString text(const char* name) const { return page.findChild<QLabel*>(name)->text(); }
    // Returns null when the cell holds no QLabel. The callers do not check, so the row must exist
    // and be filled before this is used.
    QLabel* cell(int row, int column) const {
        return qobject_cast<QLabel*>(page.findChild<QTableWidget*>("tableView")->cellWidget(row, column));
    }
    // The colour the value cell's text is drawn in.
    QColor textColour(int row) const { return cell(row, 1)->palette().color(cell(row, 1)->foregroundRole()); }
    // The width the widget really has, as opposed to the constant its constraint asks for; the two
    // are compared in the bar tests.
    int barWidth(const char* name) const { return page.findChild<QWidget*>(name)->width(); }

    BatteryHarness h;
    UsageReporter usage;
    BatteryHealthVC page;
};

// One registry change with the captions and bar widths it must give. Widths are in pixels on a
// track of 200, so two pixels stand for one percent.
struct BarCase {
    const char* name;
    QVariantMap registry;
    const char* originalCapacity;
    qint64 originalCapacityWidth;
    const char* chargeCycles;
    qint64 chargeCyclesWidth;
};

// Found by GoogleTest through argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

// The laptop's design capacity is 5000 mAh, its 212 cycles are against a designed 1000.
const BarCase barCases[] = {
    {"Health87",
     {{"MaxCapacity", 4350}},
     "87% Battery Original Capacity",
     174,
     "212 / 1000 Charge Cycles",
     157},
    {"Health29CountsWholePercent",
     {{"MaxCapacity", 1450}},
     "29% Battery Original Capacity",
     58,
     "212 / 1000 Charge Cycles",
     157},
    {"Health57",
     {{"MaxCapacity", 2850}},
     "57% Battery Original Capacity",
     114,
     "212 / 1000 Charge Cycles",
     157},
    {"Health58",
     {{"MaxCapacity", 2900}},
     "58% Battery Original Capacity",
     116,
     "212 / 1000 Charge Cycles",
     157},
    // Full charge above the design, as Linux batteries often report: the track clips the bar.
    {"HealthAbove100",
     {{"MaxCapacity", 5250}},
     "105% Battery Original Capacity",
     210,
     "212 / 1000 Charge Cycles",
     157},
    {"HealthAbsent",
     {{"DesignCapacity", QVariant()}},
     "---% Battery Original Capacity",
     0,
     "212 / 1000 Charge Cycles",
     157},
    {"Cycles312Of1000",
     {{"CycleCount", 312}},
     "94% Battery Original Capacity",
     188,
     "312 / 1000 Charge Cycles",
     137},
    {"CyclesPastTheDesignedCount",
     {{"CycleCount", 1200}},
     "94% Battery Original Capacity",
     188,
     "1200 / 1000 Charge Cycles",
     0},
    {"NoCyclesYet", {{"CycleCount", 0}}, "94% Battery Original Capacity", 188, "0 / 1000 Charge Cycles", 200},
    {"DesignedCountZero",
     {{"DesignCycleCount9C", 0}},
     "94% Battery Original Capacity",
     188,
     "212 / 0 Charge Cycles",
     0},
    {"DesignedCountAbsent",
     {{"DesignCycleCount9C", QVariant()}},
     "94% Battery Original Capacity",
     188,
     "212 / --- Charge Cycles",
     0},
    {"CycleCountAbsent",
     {{"CycleCount", QVariant()}},
     "94% Battery Original Capacity",
     188,
     "--- / 1000 Charge Cycles",
     0},
};

// Runs once for each entry of barCases. The health bar is twice the whole percentage: 4350 of 5000
// is 87 %, so 174. In floating point 0.29 times 100 falls just below 29, so a plain cut would show
// 28. The cycle bar shows what is left: 212 of 1000 uses 42.4 of the 200 pixels, leaving 157.6,
// cut to 157. With 1200 cycles it stops at 0 instead of turning negative, and with either count
// missing or a designed count of zero it is 0 too.
class BatteryHealthBars : public ::testing::TestWithParam<BarCase> {};

TEST_P(BatteryHealthBars, CaptionsAndWidthsFollowTheReader) {
    const BarCase& c = GetParam();
    HealthPage p;
    // The reading is in place before the page is shown, so the expectations below cover the state
    // filled in on appearing, not a later refresh.
    p.read(c.registry);
    p.page.show();
    EXPECT_EQ(p.text("originalCapacity"), c.originalCapacity);
    EXPECT_EQ(p.page.originalCapacityConstant(), c.originalCapacityWidth);
    EXPECT_EQ(p.text("chargeCycles"), c.chargeCycles);
    EXPECT_EQ(p.page.chargeCyclesConstant(), c.chargeCyclesWidth);
    // The laid-out widgets must match the constants. At 105 % the health bar is 210 wide although
    // its track is 200: clipping hides the excess without changing the width.
    EXPECT_EQ(p.barWidth("originalCapacityView"), c.originalCapacityWidth);
    EXPECT_EQ(p.barWidth("chargeCyclesView"), c.chargeCyclesWidth);
    // The track keeps its width whatever the bar inside it does.
    EXPECT_EQ(p.barWidth("originalCapacityViewTrack"), 200);
}

INSTANTIATE_TEST_SUITE_P(Readings, BatteryHealthBars, ::testing::ValuesIn(barCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 2.9 years reads as 2, so the text does not promise a year that is not complete. Without a figure
// the text is empty, with no placeholder.
TEST(BatteryHealthText, YearsAreCutToWholeNumbers) {
    EXPECT_EQ(BatteryHealthVC::batteryReachText(3.4), "Battery Reach 3 Years");
    EXPECT_EQ(BatteryHealthVC::batteryReachText(2.9), "Battery Reach 2 Years");
    EXPECT_EQ(BatteryHealthVC::batteryReachText(std::nullopt), "");
}

// Raw values keep two decimals and are cut, so 86.739 gives 86.73. The 0.29 case catches a cut
// done by multiplying by 100, which yields 28.999... and would print 0.28. Otherwise the value is
// rounded to a whole percent, 86.5 going up to 87. A value that is not a number keeps the unit
// after the dashes, while an absent one has dashes alone.
TEST(BatteryHealthText, StateOfChargeRawIsCutDownAndOtherwiseRoundedHalfUp) {
    EXPECT_EQ(BatteryHealthVC::stateOfChargeText(86.739, true), "86.73 %");
    EXPECT_EQ(BatteryHealthVC::stateOfChargeText(0.29, true), "0.29 %");
    EXPECT_EQ(BatteryHealthVC::stateOfChargeText(86.5, false), "87 %");
    EXPECT_EQ(BatteryHealthVC::stateOfChargeText(86.49, false), "86 %");
    EXPECT_EQ(BatteryHealthVC::stateOfChargeText(std::numeric_limits<double>::quiet_NaN(), false), "--- %");
    EXPECT_EQ(BatteryHealthVC::stateOfChargeText(std::nullopt, false), "---");
}

// The last two lines separate known from unknown: a code without a colour of its own gives no
// colour, as does a missing code, and the caller has to cope with that.
TEST(BatteryHealthText, HealthColoursByCode) {
    EXPECT_EQ(BatteryHealthVC::healthColor(QStringLiteral("Good")), QColor(83, 215, 105));
    EXPECT_EQ(BatteryHealthVC::healthColor(QStringLiteral("Check Battery")), QColor(253, 148, 38));
    EXPECT_EQ(BatteryHealthVC::healthColor(QStringLiteral("Fair")), QColor(252, 97, 103));
    EXPECT_EQ(BatteryHealthVC::healthColor(QStringLiteral("Weak")), std::nullopt);
    EXPECT_EQ(BatteryHealthVC::healthColor(std::nullopt), std::nullopt);
}

TEST(BatteryHealthPage, TableShowsTheLaptopsFacts) {
    HealthPage p;
    p.read();
    p.page.show();
    const QStringList titles = {"State of Charge:",      "Average Time per Charge:", "Current Charge:",
                                "Full Charge Capacity:", "Design Capacity:",         "Health Status:"};
    const QStringList values = {"80 %", "--:--", "3760 mAh", "4700 mAh", "5000 mAh", "Good"};
    // Must stop the test on failure, since the loop below dereferences cells in six rows.
    ASSERT_EQ(p.page.numberOfRowsInTableView(), 6);
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(p.cell(row, 0)->text(), titles[row]) << row;
        EXPECT_EQ(p.cell(row, 1)->text(), values[row]) << row;
        EXPECT_EQ(p.cell(row, 1)->objectName(), "TableCellView");
        EXPECT_EQ(p.cell(row, 1)->font().pixelSize(), 13);
    }
    // The default palette's table is light: the green is drawn darker to stay readable.
    EXPECT_EQ(p.textColour(5), QColor(83, 215, 105).darker(150));
    // A row without a health colour keeps the palette's ordinary text colour, so the tint does not
    // leak into the other rows.
    EXPECT_EQ(p.textColour(4), p.page.palette().color(QPalette::WindowText));
    // 672 days old with 212 cycles: 115 cycles a year, 6.8 years to the designed 1000.
    EXPECT_EQ(p.text("batteryReach"), "Battery Reach 6 Years");
}

// Runs three health states on a light and on a dark palette. A full charge of 3990 against a
// design of 5000 is 79.8 % and must give "Check Battery"; a permanent failure flag gives "Battery
// Failure" although the capacities are unchanged.
TEST(BatteryHealthPage, HealthRowTextAndColourFollowTheCode) {
    struct Row {
        QVariantMap registry;
        const char* text;
        QColor colour;
    };
    const Row rows[] = {{{}, "Good", QColor(83, 215, 105)},
                        {{{"MaxCapacity", 3990}}, "Check Battery", QColor(253, 148, 38)},
                        {{{"PermanentFailureStatus", true}}, "Battery Failure", QColor(252, 97, 103)}};
    for (const bool dark : {false, true}) {
        for (const Row& row : rows) {
            // A fresh page for each combination keeps the palette and the registry of one round
            // out of the next.
            HealthPage p;
            if (dark) {
                QPalette palette = p.page.palette();
                // Base is the background that item views paint, so this is what makes the table
                // dark; WindowText is changed with it to keep the other text readable.
                palette.setColor(QPalette::Base, QColor(28, 28, 31));
                palette.setColor(QPalette::WindowText, QColor(236, 236, 240));
                p.page.setPalette(palette);
            }
            p.read(row.registry);
            p.page.show();
            EXPECT_EQ(p.cell(5, 1)->text(), row.text);
            // The palette's own colour on a dark table, the same hue darker on a light one.
            EXPECT_EQ(p.textColour(5), dark ? row.colour : row.colour.darker(150)) << row.text << dark;
        }
    }
}

// The callback returns null here, so the page has to fill its table and captions without touching
// a battery. Both bars are empty, and the reach text is blank.
TEST(BatteryHealthPage, WithoutAReaderEveryValueIsAbsent) {
    HealthPage p(false);
    p.page.show();
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(p.cell(row, 1)->text(), "---") << row;
    EXPECT_EQ(p.text("originalCapacity"), "---% Battery Original Capacity");
    EXPECT_EQ(p.text("chargeCycles"), "--- / --- Charge Cycles");
    EXPECT_EQ(p.text("batteryReach"), "");
    EXPECT_EQ(p.barWidth("originalCapacityView"), 0);
    EXPECT_EQ(p.barWidth("chargeCyclesView"), 0);
}

TEST(BatteryHealthPage, RefreshesOnBothNotificationsWhileShownOnly) {
    HealthPage p;
    p.read();
    p.page.show();
    // The page is already visible, so the new figure can appear only through the notification that
    // follows a reading.
    p.read({{"CurrentCapacity", 4077}});
    EXPECT_EQ(p.cell(2, 1)->text(), "4077 mAh");

    // 4077 of 4700 mAh in the registry; the description says 80.
    p.h.preferences.applyDefaultsChange("isReadOutRawBatteryData", true);
    EXPECT_EQ(p.cell(0, 1)->text(), "86.74 %");
    p.h.preferences.applyDefaultsChange("isReadOutRawBatteryData", false);
    EXPECT_EQ(p.cell(0, 1)->text(), "80 %");

    // Once hidden, the page must ignore both a new reading and a changed preference. The old texts
    // staying in the cells proves it: 1000 mAh and the raw percentage would show otherwise.
    p.page.hide();
    p.read({{"CurrentCapacity", 1000}});
    p.h.preferences.applyDefaultsChange("isReadOutRawBatteryData", true);
    EXPECT_EQ(p.cell(2, 1)->text(), "4077 mAh");
    EXPECT_EQ(p.cell(0, 1)->text(), "80 %");
}

// The first appearance happens with sharing off and must leave no trace. The second records a
// single event, which also shows that the earlier appearance was not saved up and sent later.
TEST(BatteryHealthPage, AppearingReportsTheSectionWhileSharing) {
    HealthPage p;
    p.h.preferences.setValue("isShareAnonymousUsageData", false);
    p.page.show();
    p.page.hide();
    EXPECT_TRUE(p.usage.recordedEvents().empty());
    p.h.preferences.setValue("isShareAnonymousUsageData", true);
    p.page.show();
    const auto events = p.usage.recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Main Window");
    EXPECT_EQ(events[0].properties, (QVariantMap{{"Section", "BatteryHealth"}}));
}

// The page appears at full width, then startAnimation sets both constraints to 0 for the time the
// page slides in, and completeAnimation lets them grow. The widths they grow to come from the
// reading: 94 % gives 188 and 312 cycles give 137.
TEST(BatteryHealthPage, BarsCollapseForTheSlideAndGrowOverFourTenths) {
    HealthPage p;
    p.read({{"CycleCount", 312}});
    p.page.show();
    // Takes over the running of animations, so time passes only when run is called and the halfway
    // point does not depend on the machine's speed.
    ManualAnimationDriver driver;
    p.page.startAnimation();
    EXPECT_EQ(p.page.originalCapacityConstraint()->constant(), 0);
    EXPECT_EQ(p.page.chargeCyclesConstraint()->constant(), 0);
    EXPECT_EQ(p.barWidth("originalCapacityView"), 0);

    p.page.completeAnimation();
    driver.run(200);
    // Half of the 400 ms has passed. The test asks only for a value strictly between the ends, so
    // it does not depend on the easing curve.
    const int halfway = p.page.originalCapacityConstraint()->constant();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 188);
    // 200 and 220 ms add up to 420, a little past the end, so the final values are reached with
    // certainty.
    driver.run(220);
    EXPECT_EQ(p.page.originalCapacityConstraint()->constant(), 188);
    EXPECT_EQ(p.page.chargeCyclesConstraint()->constant(), 137);
    EXPECT_EQ(p.barWidth("chargeCyclesView"), 137);
}

// Reads a recorded sysfs directory in place of the simulated laptop. The cycle count is there but
// no designed count, so the caption shows "212 / ---", and with no target to count towards, the
// bar is empty and the reach text is blank. The health still works: 80 % gives 160.
TEST(BatteryHealthPage, SysfsGivesNoDesignedCountSoNoYearsAndNoCycleBar) {
    HealthPage p;
    SysfsPowerSourceService sysfs(QStringLiteral(KORVALEN_FIXTURES "/sysfs/charge-laptop-charging"));
    // A second battery service over the same clock, queues and preferences as the harness. It is
    // declared before the page that captures it by reference, so it outlives that page.
    BatteryService battery(sysfs, p.h.preferences, p.h.center, p.h.clock, p.h.queues);
    battery.readPowerSources();
    // The reading has to pass through the queues before the battery has values to show.
    p.h.drain();
    BatteryHealthVC page([&battery] { return &battery; }, p.h.preferences, p.h.center, p.usage);
    page.show();
    EXPECT_EQ(page.findChild<QLabel*>("originalCapacity")->text(), "80% Battery Original Capacity");
    EXPECT_EQ(page.originalCapacityConstant(), 160);
    EXPECT_EQ(page.findChild<QLabel*>("chargeCycles")->text(), "212 / --- Charge Cycles");
    EXPECT_EQ(page.chargeCyclesConstant(), 0);
    EXPECT_EQ(page.findChild<QLabel*>("batteryReach")->text(), "");
}

} // namespace
