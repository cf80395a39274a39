/*
 * Checks what the history chart pages draw for a given period and given data. Some tests hand
 * ready-made data straight to setChartData; others put rows into the kit's database, call
 * loadChart or loadChartInRange, and drain the queues before they look at the view. A load does
 * its work on the database queue and completes through the main loop, so its result can be checked
 * only after the drain. A table of cases covers the horizontal axis for the four date modes, and
 * the fixture's manual driver steps the animations.
 */
#include "HistoryPageKit.h"
#include "history/ChartPalette.h"
#include "support/ManualAnimationDriver.h"
#include "windows/AxisValueFormatter.h"
#include "windows/BarChartView.h"
#include "windows/CapacityHistoryVC.h"
#include "windows/ChartStyle.h"
#include "windows/HealthHistoryChartVC.h"
#include "windows/LineChartView.h"
#include "windows/PowerHistoryChartVC.h"
#include "windows/UsageHistoryChartVC.h"

#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QLocale>
#include <QStackedBarSeries>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// One period and the axis expected for it. The minimum and maximum apply to the line chart alone,
// and the label counts are kept apart because the two charts can differ for the same month.
struct AxisRow {
    const char* name;
    HistoryDateMode mode;
    QDate start;
    int lineLabels;
    double min;
    double max;
    int barLabels;
};

// The positions 1 and 2 lie inside the axis of each mode in the table, from 0 to 6 for a week up
// to 1 to 31 for December.
LineChartData twoPoints() {
    LineChartSeries series;
    series.label = QStringLiteral("Line");
    series.points = {{1, 40}, {2, 60}};
    series.lineColor = ChartPalette::blue();
    return {{series}};
}

// Both series sit at the same x. The stack fills 50 + 25 + 0 + 0 = 75 of the background's 100.
// Values, colours and labels are matched by position, so the three lists must keep the same order.
BarChartData oneBar(double x) {
    BarChartSeries background;
    background.points = {{x, {100}}};
    background.colors = {ChartPalette::slate()};
    BarChartSeries stacked;
    stacked.points = {{x, {50, 25, 0, 0}}};
    stacked.colors = {ChartPalette::red(), ChartPalette::orange(), ChartPalette::green(),
                      ChartPalette::blue()};
    stacked.stackLabels = {"On Battery", "Charging", "Charged", "Sleep"};
    stacked.legendSymbol = LegendSymbol::circle;
    return {{background, stacked}};
}

} // namespace

class HistoryChartPagesTest : public ::testing::Test {
protected:
    // Label texts such as "Jan" are compared below and must not depend on the machine's locale.
    HistoryChartPagesTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ManualAnimationDriver driver;
    HistoryPageKit kit;
};

class HistoryChartAxisTest : public HistoryChartPagesTest, public ::testing::WithParamInterface<AxisRow> {};

TEST_P(HistoryChartAxisTest, TheModeSetsTheHorizontalAxis) {
    const AxisRow& row = GetParam();
    // Midnight is taken in the kit's own zone. In another zone the same moment could fall on the
    // day before and change the month or the week.
    const QDateTime start(row.start, QTime(0, 0), HistoryPageKit::zone());
    UsageHistoryChartVC line(kit.environment(), kit.level);
    line.loadViewIfNeeded();
    // The same two points are used for each mode, so the differences in the axis can come only
    // from the mode and the start.
    line.setChartData(twoPoints(), row.mode, start, std::nullopt);
    LineChartView& view = *line.lineChartView();
    EXPECT_EQ(view.xAxisLabelCount(), row.lineLabels);
    EXPECT_EQ(view.xAxisMinimum(), row.min);
    EXPECT_EQ(view.xAxisMaximum(), row.max);
    // A month shows plain day numbers and needs no formatter. The other modes have one, and only
    // the week's carries a minimum time interval.
    if (row.mode == HistoryDateMode::month) {
        EXPECT_EQ(view.xAxisValueFormatter(), nullptr);
    } else {
        ASSERT_NE(view.xAxisValueFormatter(), nullptr);
        EXPECT_EQ(view.xAxisValueFormatter()->dateMode(), row.mode);
        EXPECT_EQ(view.xAxisValueFormatter()->minTimeInterval().has_value(),
                  row.mode == HistoryDateMode::week);
    }

    PowerHistoryChartVC bars(kit.environment(), kit.power);
    bars.loadViewIfNeeded();
    // The single bar stands at the lowest position of the period, so it is valid for modes that
    // count from 0 and from 1.
    bars.setChartData(oneBar(row.min), row.mode, start, std::nullopt);
    EXPECT_EQ(bars.barChartView()->xAxisLabelCount(), row.barLabels);
    // The bars take their span from the data.
    EXPECT_FALSE(bars.barChartView()->xAxisMinimum());
    EXPECT_FALSE(bars.barChartView()->xAxisMaximum());
}

// A month gets one label for every two days. The line chart rounds down and the bars round up: 28
// days give 14 and 14, 29 give 14 and 15, 31 give 15 and 16. The row's name becomes part of the
// test's name, so it must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, HistoryChartAxisTest,
    ::testing::Values(AxisRow{"Day", HistoryDateMode::day, QDate(2026, 12, 26), 8, 0, 23, 8},
                      AxisRow{"Week", HistoryDateMode::week, QDate(2026, 12, 21), 7, 0, 6, 7},
                      AxisRow{"February", HistoryDateMode::month, QDate(2026, 2, 1), 14, 1, 28, 14},
                      AxisRow{"LeapFebruary", HistoryDateMode::month, QDate(2028, 2, 1), 14, 1, 29, 15},
                      AxisRow{"April", HistoryDateMode::month, QDate(2026, 4, 1), 15, 1, 30, 15},
                      AxisRow{"December", HistoryDateMode::month, QDate(2026, 12, 1), 15, 1, 31, 16},
                      AxisRow{"Year", HistoryDateMode::year, QDate(2026, 6, 1), 12, 1, 12, 12}),
    [](const ::testing::TestParamInfo<AxisRow>& info) { return std::string(info.param.name); });

TEST_F(HistoryChartPagesTest, AWeekOrMonthWithoutAStartLeavesTheChartAndStillCompletes) {
    kit.addStatus(HistoryPageKit::at(2026, 12, 26, 9), 80);
    kit.addStatus(HistoryPageKit::at(2026, 12, 26, 11), 60);
    UsageHistoryChartVC line(kit.environment(), kit.level);
    PowerHistoryChartVC bars(kit.environment(), kit.power);
    kit.addPower(HistoryPageKit::at(2026, 12, 26, 9), 1800, 0);
    int completions = 0;
    line.loadChart(HistoryDateMode::day, HistoryPageKit::at(2026, 12, 26, 12), [&] { ++completions; });
    bars.loadChart(HistoryDateMode::day, HistoryPageKit::at(2026, 12, 26, 12), [&] { ++completions; });
    kit.drain();
    ASSERT_EQ(completions, 2);
    ASSERT_FALSE(line.lineChartView()->isShowingNoData());
    ASSERT_FALSE(bars.barChartView()->isShowingNoData());
    // The labels of the good day are kept for comparison with what shows after the loads without a
    // start.
    const QStringList lineLabels = line.lineChartView()->xAxisLabels();
    const QStringList barLabels = bars.barChartView()->xAxisLabels();

    // An end without a start is not enough for a range either. These four requests must each call
    // back, or a caller waiting for completion would hang, which brings the count from 2 to 6.
    line.loadChartInRange(std::nullopt, HistoryPageKit::at(2026, 12, 28), [&] { ++completions; });
    line.loadChart(HistoryDateMode::month, std::nullopt, [&] { ++completions; });
    bars.loadChartInRange(std::nullopt, std::nullopt, [&] { ++completions; });
    bars.loadChart(HistoryDateMode::month, std::nullopt, [&] { ++completions; });
    kit.drain();
    EXPECT_EQ(completions, 6);
    // Eight is the label count of the day loaded first; a month would have brought 15.
    EXPECT_EQ(line.lineChartView()->xAxisLabelCount(), 8);
    EXPECT_EQ(line.lineChartView()->xAxisLabels(), lineLabels);
    EXPECT_FALSE(line.lineChartView()->isShowingNoData());
    EXPECT_EQ(bars.barChartView()->xAxisLabels(), barLabels);
    EXPECT_FALSE(bars.barChartView()->isShowingNoData());
}

TEST_F(HistoryChartPagesTest, APeriodWithoutRowsShowsTheNoDataText) {
    // All four pages are created before the first round. Each round then takes ownership of its
    // own page, which is deleted at the end of that round.
    for (QWidget* page :
         std::initializer_list<QWidget*>{new UsageHistoryChartVC(kit.environment(), kit.level),
                                         new CapacityHistoryVC(kit.environment(), kit.capacity),
                                         new HealthHistoryChartVC(kit.environment(), kit.cycles),
                                         new PowerHistoryChartVC(kit.environment(), kit.power)}) {
        std::unique_ptr<QWidget> owned(page);
        // Loading is not part of QWidget, so the different pages are reached through their common
        // chart interface.
        auto* chart = dynamic_cast<ChartVCProtocol*>(page);
        int completions = 0;
        chart->loadChart(HistoryDateMode::month, HistoryPageKit::at(2026, 12, 1), [&] { ++completions; });
        kit.drain();
        // Finding no rows still counts as a finished load.
        EXPECT_EQ(completions, 1) << page->objectName().toStdString();
        auto* view = page->findChild<ChartView*>();
        EXPECT_TRUE(view->isShowingNoData()) << page->objectName().toStdString();
        EXPECT_EQ(view->noDataText(), "No data");
    }
}

TEST_F(HistoryChartPagesTest, EachLoadCompletesOnceOnTheMainThread) {
    kit.seedYear(60);
    HealthHistoryChartVC page(kit.environment(), kit.cycles);
    // One entry is added per completion, so the size shows that none is missing or doubled, and
    // the entries show where each one ran.
    std::vector<QThread*> threads;
    for (HistoryDateMode mode :
         {HistoryDateMode::day, HistoryDateMode::week, HistoryDateMode::month, HistoryDateMode::year}) {
        // A week is asked for by its two ends, the other modes by one date inside the period.
        if (mode == HistoryDateMode::week)
            page.loadChartInRange(HistoryPageKit::at(2026, 12, 21), HistoryPageKit::at(2026, 12, 28),
                                  [&] { threads.push_back(QThread::currentThread()); });
        else
            page.loadChart(mode, HistoryPageKit::at(2026, 12, 26, 12),
                           [&] { threads.push_back(QThread::currentThread()); });
    }
    // Nothing is drawn before the main loop runs: the work waits on the database queue.
    EXPECT_TRUE(threads.empty());
    // Each drain waits for the queue and handles events several times over, so four loads and the
    // callbacks they cause can all finish.
    kit.drain();
    kit.drain();
    ASSERT_EQ(threads.size(), 4u);
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    // The last request (the year) is what shows.
    EXPECT_EQ(page.lineChartView()->xAxisLabels().first(), "Jan");
}

TEST_F(HistoryChartPagesTest, AppearingAnimatesAndReportsTheSectionWhileSharing) {
    struct Row {
        std::unique_ptr<QWidget> page;
        const char* section;
    };
    std::vector<Row> rows;
    rows.push_back({std::make_unique<PowerHistoryChartVC>(kit.environment(), kit.power), "PowerHistory"});
    rows.push_back({std::make_unique<UsageHistoryChartVC>(kit.environment(), kit.level), "UsageHistory"});
    rows.push_back({std::make_unique<CapacityHistoryVC>(kit.environment(), kit.capacity), "CapacityHistory"});
    rows.push_back({std::make_unique<HealthHistoryChartVC>(kit.environment(), kit.cycles), "HealthHistory"});
    // The second pass repeats everything without sharing: the animation must stay, and only the
    // reports must stop.
    for (bool sharing : {true, false}) {
        kit.setSetting("isShareAnonymousUsageData", sharing);
        for (Row& row : rows) {
            // Clearing here makes the count of two belong to this page alone.
            kit.usage.clearRecordedEvents();
            row.page->show();
            // Showing a widget that is already visible does nothing, so it has to be hidden before
            // it can appear again.
            row.page->hide();
            row.page->show();
            auto* view = row.page->findChild<ChartView*>();
            EXPECT_EQ(view->animationDurationMs(), ChartStyle::animationDurationMs);
            const auto events = kit.usage.recordedEvents();
            if (!sharing) {
                EXPECT_TRUE(events.empty()) << row.section;
            } else {
                ASSERT_EQ(events.size(), 2u) << row.section;
                EXPECT_EQ(events[0].name, "Main Window");
                EXPECT_EQ(events[0].properties, (QVariantMap{{"History Section", row.section}}));
            }
            row.page->hide();
        }
    }
    // Two appearances in each of the two passes make 2 * 2 = 4, so the chart also animates when
    // nothing is shared.
    EXPECT_EQ(rows[0].page->findChild<ChartView*>()->animationCount(), 4);
}

TEST_F(HistoryChartPagesTest, CurvesStayBetweenTheirNeighboursAndStepsHoldTheirValue) {
    LineChartSeries curve;
    curve.shape = LineShape::horizontalBezier;
    // The flat stretch at 100 and the steep fall to 3 are where a smooth curve would easily swing
    // above 100 or below 0.
    curve.points = {{0, 0}, {1, 100}, {2, 100}, {3, 3}, {4, 0}};
    const std::vector<ChartPoint> drawn = LineChartView::drawnPoints(curve);
    ASSERT_GT(drawn.size(), curve.points.size());
    // This starts below the first x of 0, so the first point passes and each later one is checked
    // for not going backwards.
    double lastX = -1;
    for (const ChartPoint& p : drawn) {
        EXPECT_GE(p.y, 0.0);
        EXPECT_LE(p.y, 100.0);
        EXPECT_GE(p.x, lastX);
        lastX = p.x;
    }
    EXPECT_EQ(drawn.back(), (ChartPoint{4, 0}));

    LineChartSeries steps;
    steps.shape = LineShape::stepped;
    steps.points = {{0, 311}, {1, 312}};
    // The first value is held up to the next x and then jumps there, so two points become three.
    EXPECT_EQ(LineChartView::drawnPoints(steps), (std::vector<ChartPoint>{{0, 311}, {1, 311}, {1, 312}}));
    LineChartSeries straight;
    // A series with no shape set is drawn through its own points unchanged.
    straight.points = steps.points;
    EXPECT_EQ(LineChartView::drawnPoints(straight), steps.points);
}

TEST_F(HistoryChartPagesTest, TheBackgroundFillsWhatTheStackLeavesInTheSameSlot) {
    BarChartView view;
    view.setData(oneBar(7));
    view.notifyDataSetChanged();
    const QList<QAbstractSeries*> series = view.chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto* stacked = qobject_cast<QStackedBarSeries*>(series.front());
    ASSERT_NE(stacked, nullptr);
    // The four stacked values and the rest of the background form one series. The fifth set is
    // what remains, 100 - 75 = 25, in the background's colour; drawing the full 100 on top would
    // make the bar 175 high.
    ASSERT_EQ(stacked->count(), 5);
    EXPECT_EQ(stacked->barSets().at(0)->at(0), 50);
    EXPECT_EQ(stacked->barSets().at(1)->at(0), 25);
    EXPECT_EQ(stacked->barSets().at(4)->at(0), 25);
    EXPECT_EQ(stacked->barSets().at(4)->color(), ChartPalette::slate());
    EXPECT_EQ(view.keys(), std::vector<double>{7});
}

TEST_F(HistoryChartPagesTest, DataArrivingWhileThePageAppearsGrowsIn) {
    UsageHistoryChartVC page(kit.environment(), kit.level);
    page.show();
    LineChartView& view = *page.lineChartView();
    EXPECT_TRUE(view.isAnimating());
    driver.run(300);
    // The data arrives 300 ms into the appearance, so it may only use the time that is left.
    // Testing against 250 leaves 50 ms of slack.
    page.setChartData(twoPoints(), HistoryDateMode::year, HistoryPageKit::at(2026, 6, 1), std::nullopt);
    EXPECT_EQ(view.chart()->animationOptions(), QChart::SeriesAnimations);
    EXPECT_LE(view.chart()->animationDuration(), ChartStyle::animationDurationMs - 250);
    driver.run(ChartStyle::animationDurationMs);
    EXPECT_FALSE(view.isAnimating());
    // When the appearance is over, new data is put in place without animation.
    page.setChartData(twoPoints(), HistoryDateMode::year, HistoryPageKit::at(2026, 6, 1), std::nullopt);
    EXPECT_EQ(view.chart()->animationOptions(), QChart::NoAnimation);
}
