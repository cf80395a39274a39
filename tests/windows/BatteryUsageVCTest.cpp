// The battery-usage section over a real history store on disk and a simulated battery.

#include "windows/BatteryUsageVC.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/HistoryManager.h"
#include "history/UsageQueries.h"
#include "platform/sim/SimPowerSourceService.h"
#include "platform/sim/SimWorkspace.h"
#include "windows/EnergyTableCell.h"
#include "windows/ToggleButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets just the name and the power, the two fields the share calculation is tested on; the rest
// keep their defaults.
EnergyHistory row(const char* name, double power) {
    EnergyHistory r;
    r.processName = QString::fromUtf8(name);
    r.power = power;
    return r;
}

// Covers the static calculation without a page or a store. Powers 1 and 2 add up to 3, giving
// 33.333 % and 66.667 %, largest first. The bar widths are twice the share rounded to a whole
// percent: 67 gives 134 and 33 gives 66, together the full 200. A total of zero must yield an
// empty list, not a division by zero, and a failed fetch is treated like one without rows.
TEST(BatteryUsageShares, SharesOfTheTotalLargestFirst) {
    struct Case {
        const char* name;
        std::optional<std::vector<EnergyHistory>> rows;
        QStringList texts;
        QList<int> bars;
    };
    const std::vector<Case> cases = {
        {"one and two", std::vector{row("A", 1), row("B", 2)}, {"66.667%", "33.333%"}, {134, 66}},
        {"alone", std::vector{row("A", 5)}, {"100.000%"}, {200}},
        {"no power is left out", std::vector{row("A", 0), row("B", 3)}, {"100.000%"}, {200}},
        {"a total of zero", std::vector{row("A", 0), row("B", 0)}, {}, {}},
        {"no rows", std::vector<EnergyHistory>{}, {}, {}},
        {"a failed fetch", std::nullopt, {}, {}},
        {"below 0.001 % is left out", std::vector{row("A", 1e-6), row("B", 1000)}, {"100.000%"}, {200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        QList<int> bars;
        for (const auto& item : BatteryUsageVC::usageItems(c.rows)) {
            texts << BatteryUsageVC::percentText(item.batteryUsagePercent);
            bars << BatteryUsageVC::barWidth(item.batteryUsagePercent);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(bars, c.bars);
    }
    // The share itself is held to three decimals, not just its text: two thirds is 66.667 here and
    // not 66.6666...
    const auto items = BatteryUsageVC::usageItems(std::vector{row("A", 1), row("B", 2)});
    EXPECT_EQ(items.first().localizedName, "B");
    EXPECT_DOUBLE_EQ(items.first().batteryUsagePercent, 66.667);
}

class BatteryUsageVCTest : public ::testing::Test {
protected:
    // The empty job waits for the database queue, so the store is open before the first test
    // writes to it. The battery then starts off the charger, the state most tests want.
    BatteryUsageVCTest() {
        history.start();
        queues.databaseSync([] {});
        reading(false);
    }
    // The page goes first, while the services it refers to still exist. Then the database queue is
    // waited for and pending events are delivered, so that a load still under way does not report
    // back during the destruction of the members.
    ~BatteryUsageVCTest() override {
        page.reset();
        queues.databaseSync([] {});
        QCoreApplication::processEvents();
    }

    // The battery stands at 60 %. The one flag fills both of the last two arguments, so external
    // power and charging change together.
    void reading(bool externalPower) {
        power.setReading(SimPowerSourceService::laptopReading(60, externalPower, externalPower));
        battery.readPowerSources();
        QCoreApplication::processEvents();
    }
    // Energy rows of the running applications, stamped `secondsAgo` before now.
    void log(double secondsAgo, const QList<std::pair<qint64, double>>& powers) {
        QList<ApplicationItem> items;
        // A pid that no running application has adds no row and raises no error, so a mistyped pid
        // shows up later as a missing entry in the list.
        for (const auto& [pid, watts] : powers) {
            for (const RunningApplicationPtr& app : workspace.runningApplications())
                if (app->processIdentifier() == pid)
                    items.append({QString::number(pid), app->localizedName(), watts, 1.0, app});
        }
        // Counted from the manual clock, which stands still, so a row can be placed exactly on the
        // edge of an interval.
        const QDateTime time = clock.now().addMSecs(qint64(-secondsAgo * 1000));
        // The write runs on the database queue, as the page's own queries do, and is finished when
        // this returns.
        queues.databaseSync([&] { history.writeEnergyRows(time, clock.timeZone(), items); });
    }
    void show() {
        page->resize(600, 400);
        page->show();
        drain();
    }
    // Two rounds: a notification delivered on the main queue starts a load of its own.
    void drain() {
        // Each round waits for the query on the database queue and then delivers its result to the
        // main thread. A single round would miss a load begun by an event delivered in that same
        // round.
        for (int round = 0; round < 2; ++round) {
            queues.databaseSync([] {});
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Gives each row as name and percentage, such as "Music 66.667%". A row without its cell
    // widget shows "?" in place of the name, so the comparison fails with a readable message.
    QStringList shown() const {
        QStringList out;
        for (int r = 0; r < page->tableView()->rowCount(); ++r) {
            auto* cell = qobject_cast<EnergyTableCell*>(page->tableView()->cellWidget(r, 0));
            out << (cell ? cell->textField()->text() : "?") + " " +
                       page->tableView()->item(r, BatteryUsageVC::percentColumn)->text();
        }
        return out;
    }

    // The members are built from top to bottom and refer to those above them, so the order must be
    // kept. The page comes last, and its services are callbacks that fetch the connection, the
    // queries and the battery when needed.
    QTemporaryDir dir;
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc())};
    QueueManager queues{&clock};
    UserDefaults defaults{""};
    NotificationCenter center;
    UsageReporter usage;
    PreferencesManager pref{defaults, center};
    SimPowerSourceService power;
    BatteryService battery{power, pref, center, clock, queues};
    SimWorkspace workspace;
    HistoryManager history{queues, clock, defaults, center, usage, pref, &battery, dir.path()};
    UsageQueries queries{clock, [this] { return battery.lastChargeDate(); }};
    std::unique_ptr<BatteryUsageVC> page = std::make_unique<BatteryUsageVC>(
        BatteryUsageVC::Services{queues, [this] { return history.connection(); }, [this] { return &queries; },
                                 [this] { return &battery; }, &workspace, pref, center, usage});
};

// The row exactly 24 hours old counts and the one a second older does not, although its power of
// 50 would otherwise dominate the list. That leaves powers 1 and 2, hence one third and two
// thirds.
TEST_F(BatteryUsageVCTest, FirstShowsTheLast24HoursWithBothEndsIncluded) {
    log(24 * 3600, {{1201, 1}});
    log(24 * 3600 + 1, {{1202, 50}});
    log(0, {{1203, 2}});
    show();
    EXPECT_EQ(page->dateIntervalState(), BatteryUsageVC::DateIntervalState::last24Hours);
    EXPECT_TRUE(page->last24HoursButton()->isOn());
    EXPECT_FALSE(page->last2HoursButton()->isOn());
    EXPECT_EQ(shown(), (QStringList{"Music 66.667%", "Web Browser 33.333%"}));
    EXPECT_TRUE(page->noDataLabel()->isHidden());
    auto* cell = qobject_cast<EnergyTableCell*>(page->tableView()->cellWidget(0, 0));
    EXPECT_EQ(cell->stateOfBatteryUsageConstraint(), 134);
    // The running application's icon, or the generic one: never an empty square.
    EXPECT_FALSE(cell->imageView()->pixmap().isNull());

    // The two-hour interval drops the row from 24 hours ago, so the remaining application takes
    // the whole share.
    page->last2HoursButton()->click();
    drain();
    EXPECT_EQ(shown(), QStringList{"Music 100.000%"});
    EXPECT_FALSE(page->last24HoursButton()->isOn());
}

// A logged row exists, so the empty list comes from the charger and not from missing data, and the
// label has to give that reason. Switching to two hours then shows the row, which proves that the
// other intervals are not affected by the charger.
TEST_F(BatteryUsageVCTest, SinceLastChargeIsEmptyOnTheCharger) {
    log(60, {{1201, 1}});
    reading(true);
    show();
    page->sinceLastChargeButton()->click();
    drain();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(page->noDataLabel()->isHidden());
    EXPECT_TRUE(page->noDataLabel()->text().contains("charger"));

    page->last2HoursButton()->click();
    drain();
    EXPECT_EQ(shown(), QStringList{"Web Browser 100.000%"});
}

TEST_F(BatteryUsageVCTest, ClearingTheUsageReloadsAndALoggedRowDoesNot) {
    log(60, {{1201, 1}});
    show();
    EXPECT_EQ(shown().size(), 1);
    // The list keeps its old size after a second application is logged, because writing rows sends
    // no event that the page listens to.
    log(30, {{1202, 1}});
    drain();
    EXPECT_EQ(shown().size(), 1) << "logging posts nothing; the list reloads on its own events";

    // Clearing does reach the page: the list empties without a click or a new appearance, and the
    // label for no data takes its place.
    queues.databaseSync([&] { history.clearBatteryUsage(); });
    drain();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(page->noDataLabel()->isHidden());
}

TEST_F(BatteryUsageVCTest, AnOnButtonIgnoresClicksAndAppearingIsReported) {
    usage.setAllowed([] { return true; });
    pref.setValue("isShareAnonymousUsageData", true);
    show();
    const auto events = usage.recordedEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "Main Window");
    EXPECT_EQ(events.back().properties, (QVariantMap{{"Energy Section", "BatteryUsage"}}));

    // The button is already on, and clicking it must not turn it off, or no interval would be
    // selected. Clicking the other one moves the selection, so one of the two is on at a time.
    QTest::mouseClick(page->last24HoursButton(), Qt::LeftButton);
    EXPECT_TRUE(page->last24HoursButton()->isOn());
    QTest::mouseClick(page->last2HoursButton(), Qt::LeftButton);
    EXPECT_TRUE(page->last2HoursButton()->isOn());
    EXPECT_FALSE(page->last24HoursButton()->isOn());
    EXPECT_EQ(page->dateIntervalState(), BatteryUsageVC::DateIntervalState::last2Hours);
}

} // namespace
