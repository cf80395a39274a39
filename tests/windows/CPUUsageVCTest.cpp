// The energy page's processor-usage section over a real sampler on a scripted workspace.

#include "windows/CPUUsageVC.h"

#include "app/PreferencesManager.h"
#include "foundation/UserDefaults.h"
#include "support/EnergySamplerKit.h"
#include "windows/CPUUsageTableView.h"
#include "windows/TableCellApplication.h"

#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using Row = EnergySamplerKit::Row;

// Joins the page to a sampler whose tool output is scripted and whose timers run on a manual
// clock. The page is declared last, after the kit, preferences and reporter it refers to.
class CPUUsageVCTest : public ::testing::Test {
protected:
    CPUUsageVCTest() {
        reporter.setAllowed([] { return true; });
    }
    // Hiding the page ends its sampling timer while the sampler and the clock are still whole.
    ~CPUUsageVCTest() override { page.hide(); }

    // Pass false to leave the first sample unfinished, which a test needs when it looks at the
    // sampler in the middle of a run.
    void show(bool drain = true) {
        page.resize(700, 400);
        page.show();
        if (drain)
            kit.drain();
    }
    QStringList names() const {
        QStringList out;
        for (int row = 0; row < page.tableView()->rowCount(); ++row)
            out << page.tableView()->item(row, CPUUsageVC::nameColumn)->text();
        return out;
    }
    // The table's own selection, or -1 without one. It is checked next to the page's selected pid
    // because the two could drift apart when rows move.
    int selectedRow() const {
        const auto rows = page.tableView()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    // Filters the recorded requests by kind, so a polite request to quit would not count as a
    // forced one.
    QList<qint64> forceTerminated() const {
        QList<qint64> pids;
        for (const auto& sent : kit.workspace.sentRequests())
            if (sent.request == SimWorkspace::Request::ForceTerminate)
                pids << sent.application->processIdentifier();
        return pids;
    }

    EnergySamplerKit kit;
    UserDefaults defaults{""};
    PreferencesManager pref{defaults, kit.center};
    UsageReporter reporter;
    CPUUsageVC page{[this] { return &kit.sampler; }, kit.workspace, kit.clock, kit.center, pref, reporter};
};

// The limits belong to the higher level: 0.5 is already orange and 3 already red. Figures have one
// decimal even for whole numbers, so 7 reads "7.0".
TEST_F(CPUUsageVCTest, FiguresAndLevelColours) {
    struct Case {
        const char* name;
        double power;
        QColor colour;
    };
    const QColor green(83, 215, 105), orange(253, 148, 38), red(252, 97, 103);
    for (const Case& c : {Case{"0.49 is green", 0.49, green}, Case{"0.5 is orange", 0.5, orange},
                          Case{"2.99 is orange", 2.99, orange}, Case{"3 is red", 3, red}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CPUUsageVC::levelColour(c.power), c.colour);
    }
    EXPECT_EQ(CPUUsageVC::figureText(12.345), "12.3");
    EXPECT_EQ(CPUUsageVC::figureText(7), "7.0");

    show();
    // The third value of a row is the processor share and the fourth the power, so 12.345 lands in
    // the power column and 7 in the other.
    kit.sample({{3000, "Browser", 7, 12.345}, {3001, "Editor", 0.25, 0.49}});
    ASSERT_EQ(page.tableView()->rowCount(), 2);
    EXPECT_EQ(page.tableView()->item(0, CPUUsageVC::powerColumn)->text(), "12.3");
    EXPECT_EQ(page.tableView()->item(0, CPUUsageVC::cpuColumn)->text(), "7.0");
    // Row 1 has a power of 0.49, just under the first limit. Its processor share of 0.25 plays no
    // part in the colour.
    auto* level =
        qobject_cast<TableCellApplication*>(page.tableView()->cellWidget(1, CPUUsageVC::levelColumn));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->indicatorBox()->palette().color(QPalette::Window), green);
    EXPECT_EQ(level->textField()->palette().color(QPalette::WindowText), green);
    EXPECT_FALSE(page.tableView()->item(0, CPUUsageVC::nameColumn)->icon().isNull());
}

TEST_F(CPUUsageVCTest, AppearingSamplesAtOnceThenEveryFiveSecondsUntilItLeaves) {
    // A second repeating timer with the same action, like the one that logs battery usage. It is
    // there to show that the page stops its own timer and leaves this one running.
    auto logging = kit.clock.scheduleTimer(180, true, kit.sampler.timerAction(), QVariant(true));
    kit.sampler.statisticsTimer = logging;
    kit.script({{3000, "Browser", 7, 2}});
    show();
    EXPECT_EQ(kit.tool.runCount(), 1);
    EXPECT_EQ(names(), QStringList{"Browser"});
    ASSERT_NE(kit.sampler.timer, nullptr);
    EXPECT_DOUBLE_EQ(kit.sampler.timer->interval(), 5.0);

    // The new script is not shown until a tick asks the tool again, so the second name proves that
    // the timer caused a run.
    kit.script({{3000, "Browser", 7, 2}, {3001, "Editor", 1, 1}});
    kit.clock.advance(5);
    kit.drain();
    EXPECT_EQ(kit.tool.runCount(), 2);
    EXPECT_EQ(names(), (QStringList{"Browser", "Editor"}));

    page.hide();
    EXPECT_EQ(kit.sampler.timer, nullptr);
    // Twenty seconds would hold four more ticks of five seconds, so an unchanged run count shows
    // that the timer is really gone.
    kit.clock.advance(20);
    kit.drain();
    EXPECT_EQ(kit.tool.runCount(), 2);
    // The battery-usage logging timer is not the page's.
    EXPECT_EQ(kit.sampler.statisticsTimer, logging);
    EXPECT_TRUE(logging->isValid());

    const auto events = reporter.recordedEvents();
    EXPECT_EQ(events.size(), 0u) << "usage data is not shared by default";
}

// The tool is held, so the first sample is still running when the clock moves on by 180 seconds.
// Ticks in that time have to be dropped: had they been queued, the tool would run again after the
// release and the count would exceed 1.
TEST_F(CPUUsageVCTest, ALoggingTickDuringASampleIsDropped) {
    kit.tool.hold();
    show(false);
    EXPECT_TRUE(kit.sampler.isRun());
    auto logging = kit.clock.scheduleTimer(180, true, kit.sampler.timerAction(), QVariant(true));
    kit.clock.advance(180);
    kit.tool.release();
    kit.drain();
    EXPECT_EQ(kit.tool.runCount(), 1);
}

TEST_F(CPUUsageVCTest, AppearingReportsTheSectionWhenSharing) {
    pref.setValue("isShareAnonymousUsageData", true);
    show();
    const auto events = reporter.recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Main Window");
    EXPECT_EQ(events[0].properties, (QVariantMap{{"Energy Section", "Energy"}}));
}

// Widgets may be touched only on the main thread, so the page has to carry a notification from
// elsewhere over to it.
TEST_F(CPUUsageVCTest, ANotificationFromAnotherThreadReloadsOnTheMainThread) {
    show();
    kit.sample({{3000, "Browser", 7, 5}, {3001, "Editor", 1, 2}});
    ASSERT_EQ(names().size(), 2);
    kit.sample({{3000, "Browser", 7, 5}});
    // Hand-posted from a background thread, as a sampler that notifies in place would.
    QThread* poster =
        QThread::create([&] { kit.center.post(EnergyService::didUpdateNotification, &kit.sampler); });
    // Emptying the table by hand serves as a marker: rows can come back only through a reload.
    page.tableView()->setRowCount(0);
    poster->start();
    // Waiting blocks the main thread without running its event loop, so the reload stays pending
    // until processEvents below. The table must still be empty in between.
    poster->wait();
    delete poster;
    EXPECT_EQ(page.tableView()->rowCount(), 0) << "nothing touched the table off the main thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(names(), QStringList{"Browser"});
}

// Rows are reordered by each sample, so a selection kept by row number would move to another
// application. Editor starts in row 1, rises to row 0 with a power of 9, and must stay selected.
TEST_F(CPUUsageVCTest, TheSelectionFollowsThePid) {
    show();
    kit.sample({{3000, "Browser", 7, 5}, {3001, "Editor", 1, 2}, {3002, "Music", 1, 1}});
    page.tableView()->selectRow(1);
    EXPECT_EQ(page.selectedApplicationPid(), "3001");

    kit.sample({{3001, "Editor", 9, 9}, {3000, "Browser", 7, 5}, {3002, "Music", 1, 1}});
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(page.selectedApplicationPid(), "3001");

    // Gone from the list: the selection goes with it and Force Quit has nothing to act on.
    kit.sample({{3000, "Browser", 7, 5}, {3002, "Music", 1, 1}});
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(page.selectedApplicationPid(), "");
    // With the process gone this must do nothing; acting on the row number would end whichever
    // application had moved there.
    page.forceQuit();
    EXPECT_TRUE(forceTerminated().isEmpty());
}

// The pids 123 and 12 are chosen because one begins with the other, so a match on part of the text
// would end the wrong process.
TEST_F(CPUUsageVCTest, ForceQuitEndsExactlyTheSelectedProcess) {
    show();
    kit.sample({{123, "Browser", 7, 5}, {12, "Editor", 1, 2}});
    EXPECT_FALSE(page.forceQuitButton()->isEnabled());
    page.forceQuit();
    EXPECT_TRUE(forceTerminated().isEmpty()) << "nothing selected";

    page.tableView()->selectRow(1);
    EXPECT_TRUE(page.forceQuitButton()->isEnabled());
    page.forceQuitButton()->click();
    EXPECT_EQ(forceTerminated(), QList<qint64>{12});
    // No new sample is taken after the click: the page removes the row itself and clears the
    // selection, so a second click has no target.
    EXPECT_EQ(names(), QStringList{"Browser"});
    EXPECT_EQ(page.selectedApplicationPid(), "");
    EXPECT_EQ(selectedRow(), -1);
}

} // namespace
