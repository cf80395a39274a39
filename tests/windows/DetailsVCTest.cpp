// The details page over a real battery reader, on the simulated laptop and on a sysfs tree.

#include "windows/DetailsVC.h"

#include "foundation/UsageReporter.h"
#include "platform/linux/SysfsPowerSourceService.h"
#include "support/BatteryHarness.h"

#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Each test makes its page inside the test body, so the page is destroyed before the harness and
// the reporter it was given, which live in the fixture.
class DetailsPageTest : public ::testing::Test {
protected:
    DetailsPageTest() {
        // Dates are compared as text such as "Mar 14, 2022", so the locale is pinned. The default
        // locale is process-wide, which is why the destructor sets it again for the tests that
        // follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The reporter's own gate stays open in every test, which leaves the sharing preference as
        // the one thing that varies in the reporting test.
        usage.setAllowed([] { return true; });
    }
    ~DetailsPageTest() override { QLocale::setDefault(QLocale::c()); }

    // The page over `battery`, shown; titles and values by row.
    struct Shown {
        explicit Shown(BatteryService* battery, PreferencesManager& pref, UsageReporter& usage)
            : page([battery] { return battery; }, pref, usage) {
            // The page takes its values as it appears, so the battery has to be read before a
            // Shown is built.
            page.show();
        }
        QString value(int row, int column = 1) const {
            // A cell that holds no QLabel yields a text of its own, which can't be mistaken for
            // the "---" the page shows for an absent value.
            auto* cell =
                qobject_cast<QLabel*>(page.findChild<QTableWidget*>("tableView")->cellWidget(row, column));
            return cell ? cell->text() : QStringLiteral("<none>");
        }
        QString serial() const { return page.findChild<QLabel*>("serialNumber")->text(); }
        DetailsVC page;
    };

    BatteryHarness h;
    UsageReporter usage;
};

TEST_F(DetailsPageTest, ShowsEveryValueOfTheLaptop) {
    h.read(SimPowerSourceService::laptopReading());
    Shown shown(&h.battery, h.preferences, usage);
    EXPECT_EQ(shown.page.findChild<QLabel*>("serialNumberTitle")->text(), "Serial Number");
    EXPECT_EQ(shown.serial(), "SIM0000KORVALEN");
    const QStringList titles = {"Manufacturer:", "Manufacture Date:", "Age:", "Device Name:"};
    // Made 2022-03-14, 672 days before the harness's 2024-01-15.
    const QStringList values = {"Simulated Cells", "Mar 14, 2022", "1.8 ", "SIM-BAT-1"};
    ASSERT_EQ(shown.page.numberOfRowsInTableView(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(shown.value(row, 0), titles[row]);
        // The 672 days are about 1.84 years, which shows as "1.8 " with its trailing blank.
        EXPECT_EQ(shown.value(row), values[row]);
    }
}

TEST_F(DetailsPageTest, WithoutAReaderEverythingIsAbsent) {
    Shown shown(nullptr, h.preferences, usage);
    // With no battery service the age is absent too, unlike a service whose manufacture date is
    // missing, where it shows "0.0 ".
    EXPECT_EQ(shown.serial(), "---");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(shown.value(row), "---") << row;
}

TEST_F(DetailsPageTest, MissingKeysShowAbsentAndAnUnknownDateMeansNoAge) {
    auto reading = SimPowerSourceService::laptopReading();
    for (const char* key : {"ManufactureDate", "Serial", "Manufacturer", "DeviceName"})
        reading.registry.remove(key);
    h.read(reading);
    Shown shown(&h.battery, h.preferences, usage);
    EXPECT_EQ(shown.serial(), "---");
    EXPECT_EQ(shown.value(0), "---");
    EXPECT_EQ(shown.value(1), "---");
    EXPECT_EQ(shown.value(2), "0.0 ");
    EXPECT_EQ(shown.value(3), "---");
}

TEST_F(DetailsPageTest, ReadsAgainEachTimeItAppears) {
    h.read(SimPowerSourceService::laptopReading());
    Shown shown(&h.battery, h.preferences, usage);
    auto reading = SimPowerSourceService::laptopReading();
    reading.registry.insert("Serial", "NEW1");
    h.read(reading);
    // A new reading alone leaves the visible page as it was. The hide() below matters, because
    // show() on a widget already visible brings no new show event.
    EXPECT_EQ(shown.serial(), "SIM0000KORVALEN");
    shown.page.hide();
    shown.page.show();
    EXPECT_EQ(shown.serial(), "NEW1");
}

TEST_F(DetailsPageTest, AgeHasOneDecimalAndABlank) {
    // The decimal is rounded, not cut off: the 2554 days of the sysfs battery are about 6.99 years
    // and show as "7.0 ".
    EXPECT_EQ(DetailsVC::ageText(2.345), "2.3 ");
    EXPECT_EQ(DetailsVC::ageText(0.0), "0.0 ");
}

TEST_F(DetailsPageTest, ReportsTheSectionOnlyWhileSharing) {
    h.preferences.setValue("isShareAnonymousUsageData", false);
    { Shown shown(&h.battery, h.preferences, usage); }
    EXPECT_TRUE(usage.recordedEvents().empty());
    h.preferences.setValue("isShareAnonymousUsageData", true);
    Shown shown(&h.battery, h.preferences, usage);
    const auto events = usage.recordedEvents();
    // The page shown while sharing was off left nothing behind, so the single event belongs to the
    // second page.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Main Window");
    EXPECT_EQ(events[0].properties, (QVariantMap{{"Section", "Details"}}));
}

TEST_F(DetailsPageTest, ReadsASysfsBatteryThroughTheRealReader) {
    SysfsPowerSourceService sysfs(QStringLiteral(KORVALEN_FIXTURES "/sysfs/charge-laptop-charging"));
    BatteryService battery(sysfs, h.preferences, h.center, h.clock, h.queues);
    battery.readPowerSources();
    // The page reads once on appearing, so work the read left on the harness's queues has to be
    // finished first.
    h.drain();
    Shown shown(&battery, h.preferences, usage);
    EXPECT_EQ(shown.serial(), "1234");
    EXPECT_EQ(shown.value(0), "SMP");
    EXPECT_EQ(shown.value(1), "Jan 17, 2017");
    // 2554 days to the harness's 2024-01-15.
    EXPECT_EQ(shown.value(2), "7.0 ");
    EXPECT_EQ(shown.value(3), "5B10W13930");
}

} // namespace
