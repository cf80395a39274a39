// The power-saving page shows the power-saving settings and follows their changes while shown.

#include "windows/SaveBatteryPowerVC.h"

#include "app/PreferencesManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

class SaveBatteryPowerVCTest : public ::testing::Test {
protected:
    // The manager must observe the store, or a value written by change() would not reach the page.
    // The reporter is allowed to record, which leaves the sharing setting to each test.
    SaveBatteryPowerVCTest() {
        pref.startObservingDefaults();
        reporter.setAllowed([] { return true; });
    }
    // Builds the page and shows it at once, because it follows the settings only while visible.
    // Its callback counts requests for the preferences in the fixture, which outlives the returned
    // page.
    std::unique_ptr<SaveBatteryPowerVC> make() {
        auto page =
            std::make_unique<SaveBatteryPowerVC>(pref, defaults, reporter, [this] { ++preferencesShown; });
        page->resize(600, 400);
        page->show();
        return page;
    }
    // A change made in the preferences window: through the settings file's store.
    void change(const char* key, bool value) {
        // Delivers the events posted by the write before returning, so a caller can check the page
        // on its next line.
        defaults.set(key, value);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The row must exist, since its cell widget is dereferenced. A cell without the label gives an
    // empty string.
    QString title(SaveBatteryPowerVC& page, int row) {
        auto* label = page.tableView()->cellWidget(row, 0)->findChild<QLabel*>("textField");
        return label ? label->text() : QString();
    }

    // The order of these members matters: the manager is built from the store and the center, so
    // both have to be constructed before it and destroyed after it.
    UserDefaults defaults{""};
    NotificationCenter center;
    PreferencesManager pref{defaults, center};
    UsageReporter reporter;
    int preferencesShown = 0;
};

TEST_F(SaveBatteryPowerVCTest, RowsDependOnTheHiddenTransparencySetting) {
    struct Case {
        const char* name;
        std::optional<bool> hide;
        int rows;
    };
    // A missing key counts as not hidden, so it gives three rows just like false.
    for (const Case& c :
         {Case{"hidden", true, 2}, Case{"shown", false, 3}, Case{"absent", std::nullopt, 3}}) {
        SCOPED_TRACE(c.name);
        if (c.hide)
            defaults.set("isHideReduceTransparency", *c.hide);
        else
            defaults.remove("isHideReduceTransparency");
        auto page = make();
        EXPECT_EQ(page->tableView()->rowCount(), c.rows);
        EXPECT_EQ(title(*page, 0), "Turn bluetooth off");
        EXPECT_EQ(title(*page, 1), "Turn Wi-Fi off");
        if (c.rows == 3) {
            EXPECT_EQ(title(*page, 2), "Reduce transparency");
        }
    }
}

TEST_F(SaveBatteryPowerVCTest, IconsFollowTheSettingsWhileShown) {
    // Set before the page exists, to check that it reads the current values when first shown and
    // not just later changes.
    change("isTurnWiFiOff", false);
    change("isTurnBluetoothOff", true);
    auto page = make();
    EXPECT_EQ(page->imageNameOfRow(0), "SavePowerItemEnabled");
    EXPECT_EQ(page->imageNameOfRow(1), "SavePowerItem");

    change("isTurnWiFiOff", true);
    EXPECT_EQ(page->imageNameOfRow(1), "SavePowerItemEnabled");

    // While hidden the page keeps its old icon although the store has changed. Showing it again
    // must read the settings anew.
    page->hide();
    change("isTurnWiFiOff", false);
    EXPECT_EQ(page->imageNameOfRow(1), "SavePowerItemEnabled") << "not observed while away";
    page->show();
    EXPECT_EQ(page->imageNameOfRow(1), "SavePowerItem");
}

TEST_F(SaveBatteryPowerVCTest, PreferencesButtonAndUsageEvent) {
    pref.setValue("isShareAnonymousUsageData", true);
    auto page = make();
    page->preferencesButton()->click();
    EXPECT_EQ(preferencesShown, 1);
    // Showing the page and clicking its button must together leave exactly one event.
    const auto events = reporter.recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Main Window");
    EXPECT_EQ(events[0].properties, (QVariantMap{{"Section", "SaveBatteryPower"}}));
}

} // namespace
