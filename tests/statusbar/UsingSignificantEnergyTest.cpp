// The lists of applications using significant energy, over a real sampler.

#include "statusbar/UsingSignificantEnergyVC.h"
#include "statusbar/UsingSignificantTableCell.h"
#include "support/EnergySamplerKit.h"

#include <QFrame>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Row = EnergySamplerKit::Row;

// Power falls by one per row from 12.0, so the rows already stand in descending order. There are
// twelve names, so count must not exceed 12.
std::vector<Row> rows(int count) {
    static const char* names[] = {"Browser",  "Editor", "Music", "Mail",  "Chat",   "Photos",
                                  "Terminal", "Files",  "Maps",  "Notes", "Camera", "Clock"};
    std::vector<Row> out;
    for (int i = 0; i < count; ++i)
        out.push_back({3000 + i, names[i], 10.0, 12.0 - i});
    return out;
}

class UsingSignificantEnergyTest : public ::testing::Test {
protected:
    // Null when the row has no cell of this type; callers check the number of rows first.
    UsingSignificantTableCell* cell(int row) const {
        return qobject_cast<UsingSignificantTableCell*>(panel.tableView()->cellWidget(row, 0));
    }
    QStringList names() const {
        QStringList out;
        for (const ApplicationItem& item : panel.usingSignificantEnergyApps())
            out << item.name;
        return out;
    }

    // The kit and the counter are declared before the panel, which uses the kit's sampler and
    // workspace and counts its close requests through the lambda.
    EnergySamplerKit kit;
    int closes = 0;
    UsingSignificantEnergyVC panel{kit.sampler, kit.workspace, [this] { ++closes; }};
};

TEST_F(UsingSignificantEnergyTest, HeightFollowsTheRows) {
    struct Case {
        const char* name;
        int apps;
        int rows;
        int height;
    };
    // With rows the height is 44 plus 20 for each: 3 give 104 and 10 give 244, the limit. With
    // none it is 50, for the label. One panel runs through the cases, so it must both grow and
    // switch over from the label to the box.
    for (const Case& c : {Case{"none shows the label", 0, 0, 50}, Case{"three", 3, 3, 104},
                          Case{"ten", 10, 10, 244}, Case{"twelve are cut to ten", 12, 10, 244}}) {
        SCOPED_TRACE(c.name);
        kit.sample(rows(c.apps));
        panel.updateLayout();
        EXPECT_EQ(panel.numberOfRows(), c.rows);
        EXPECT_EQ(panel.tableView()->rowCount(), c.rows);
        EXPECT_EQ(panel.height(), c.height);
        EXPECT_EQ(panel.noAppsUsingSignificantEnergyLabel()->isHidden(), c.rows > 0);
        EXPECT_EQ(panel.usingSignificantEnergyBox()->isHidden(), c.rows == 0);
    }
}

TEST_F(UsingSignificantEnergyTest, LevelIsTheTruncatedShareOfTheListedPower) {
    struct Case {
        const char* name;
        double power;
        double sum;
        int level;
    };
    // The fraction is cut, 15.9 to 15. A sum of 0.001 counts as nothing: power equal to the sum
    // would be 100%, yet 0 is expected, which also keeps 0 / 0 out.
    for (const Case& c : {Case{"forty percent", 40, 100, 40}, Case{"15.9 percent truncates", 15.9, 100, 15},
                          Case{"two of five", 2, 5, 40}, Case{"sum at 0.001", 0.001, 0.001, 0},
                          Case{"sum of zero", 0, 0, 0}, Case{"all of it", 7, 7, 100}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsingSignificantEnergyBase::level(c.power, c.sum), c.level);
    }
}

TEST_F(UsingSignificantEnergyTest, CellsShowNameIconAndShare) {
    // The powers add up to 10, so the shares are 60, 35 and 5 percent. The third box lights at 60,
    // the second at 35, and at 5 the second stays dark.
    kit.sample({{3000, "Browser", 30, 6.0},
                {3001, "Daemonish", 5, 3.5, RunningApplication::ActivationPolicy::Accessory},
                {3002, "Editor", 1, 0.5}});
    panel.updateLayout();
    ASSERT_EQ(panel.numberOfRows(), 3);
    EXPECT_DOUBLE_EQ(panel.powerSum(), 10.0);
    EXPECT_EQ(cell(0)->textField()->text(), "Browser");
    EXPECT_TRUE(cell(0)->indicatorBox3()->isVisibleTo(cell(0)));
    EXPECT_TRUE(cell(1)->indicatorBox2()->isVisibleTo(cell(1)));
    EXPECT_FALSE(cell(2)->indicatorBox2()->isVisibleTo(cell(2)));
    // No icon of its own: the generic one, never an empty square.
    EXPECT_FALSE(cell(0)->imageView()->pixmap().isNull());
    EXPECT_TRUE(cell(0)->quitApp()->isVisibleTo(cell(0)));
    // An accessory application gets no quit button, although it is listed like the others.
    EXPECT_FALSE(cell(1)->quitApp()->isVisibleTo(cell(1)));
    EXPECT_EQ(cell(0)->delegate(), &panel);
}

TEST_F(UsingSignificantEnergyTest, QuitHidesTheRowUntilTheNextSample) {
    const std::vector<Row> apps = {{3000, "Browser", 30, 6.0}, {3001, "Editor", 5, 3.5}};
    kit.sample(apps);
    panel.updateLayout();
    cell(0)->quitApp()->click();

    // The row goes at once, before any new sample, and the close callback runs once.
    EXPECT_EQ(names(), QStringList{"Editor"});
    EXPECT_EQ(panel.tableView()->rowCount(), 1);
    EXPECT_EQ(closes, 1);
    const auto sent = kit.workspace.sentRequests();
    // Asserted, because the next lines index the first request.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].request, SimWorkspace::Request::Terminate);
    EXPECT_EQ(sent[0].application->processIdentifier(), 3000);
    // The application is still running (the simulated one ignores the request): the list stays
    // without it when the window opens again, until the sampler has sampled anew.
    kit.script(apps);
    panel.updateLayout();
    EXPECT_EQ(names(), QStringList{"Editor"});
    // One row left: 44 + 20 = 64.
    EXPECT_EQ(panel.height(), 64);

    // A new sample ends the exclusion, so an application that ignored the request is listed again.
    kit.sample(apps);
    panel.updateLayout();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(names(), (QStringList{"Browser", "Editor"}));
    EXPECT_TRUE(panel.excludedApps().isEmpty());
}

TEST_F(UsingSignificantEnergyTest, QuitOfAnEntryNotListedDoesNothing) {
    kit.sample({{3000, "Browser", 30, 6.0}});
    panel.updateLayout();
    ApplicationItem entry = panel.usingSignificantEnergyApps().first();
    panel.quitApplication(std::nullopt);
    // A copy that differs in its process id alone, which is enough to make it a different entry.
    ApplicationItem stranger = entry;
    stranger.pid = "9";
    panel.quitApplication(stranger);
    EXPECT_EQ(panel.numberOfRows(), 1);
    EXPECT_EQ(closes, 0);

    entry.application.reset();
    // Not equal to the listed entry (its application differs): nothing.
    panel.quitApplication(entry);
    EXPECT_EQ(panel.numberOfRows(), 1);
    EXPECT_TRUE(kit.workspace.sentRequests().isEmpty());
}

TEST_F(UsingSignificantEnergyTest, TheBaseShowsTheFirstThree) {
    UsingSignificantEnergyBase widgetList(kit.sampler, kit.workspace);
    kit.sample(rows(5), true);
    // The base is refreshed through its data update and lists three of the five sampled
    // applications, starting with the one that draws the most power.
    widgetList.updateEnergyUsingData();
    EXPECT_EQ(widgetList.numberOfRows(), 3);
    EXPECT_EQ(widgetList.usingSignificantEnergyApps().first().name, "Browser");
}

} // namespace
