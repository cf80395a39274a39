/*
 * Drives a real history page over a seeded store and checks what the user would see: the period
 * title, the chart in front, the loading indicator and the disabled page. Loads and slides advance
 * when a test asks for it: kit.drain() runs the queued database work and delivers the results, and
 * the animation driver moves the slides. A test can therefore stop in between, to see the
 * indicator still spinning or a click being refused. The usual order is open(), a click or a
 * changed setting, then slide() or a drain, then the checks.
 */
#include "windows/HistoryVC.h"

#include "HistoryPageKit.h"
#include "support/ManualAnimationDriver.h"
#include "windows/BarChartView.h"
#include "windows/ChartPageController.h"
#include "windows/DisabledScreenVC.h"
#include "windows/LineChartView.h"
#include "windows/PowerHistoryChartVC.h"
#include "windows/ToggleButton.h"

#include <QBarSet>
#include <QChart>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

class HistoryVCTest : public ::testing::Test {
protected:
    HistoryVCTest() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Today until 14:30 and the day before: on battery in the morning, charging after.
        for (int day : {25, 26})
            for (int hour = 0; hour < 14; ++hour) {
                // Hours 0 to 13 are filled with 3600 seconds each, the first eight in state 0 and
                // the other six in state 6. The hour from 14:00 stays empty, which the logging
                // test relies on when it adds time to slot 14.
                kit.addPower(HistoryPageKit::at(2026, 12, day, hour), 3600, hour < 8 ? 0 : 6);
                // The level falls by 3 an hour, from 100 at midnight to 61 at 13:00, and starts at
                // 100 again the next day.
                kit.addStatus(HistoryPageKit::at(2026, 12, day, hour), 100 - hour * 3);
            }
    }

    // Settings that should already hold at the first appearance have to be changed before this
    // call.
    void open() {
        page = kit.makePage();
        page->resize(690, 560);
        page->show();
        kit.drain();
        slide();
    }
    void slide() {
        // Runs 20 ms past the slide's length so that its completion has fired; the drain after it
        // then handles any load queued by that time.
        driver.run(PageController::slideDurationMs + 20);
        kit.drain();
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QString title() const { return page->rangeTextField()->text(); }
    // Follows the container's current index, so while the content is blocked this is the disabled
    // page and not the chosen chart.
    QWidget* shownPage() const {
        return page->pageController()->page(page->pageController()->currentIndex());
    }
    // Reads page 0 whether or not it is in front, so the power chart can be checked while it is
    // hidden.
    BarChartView* powerChart() const { return page->pageController()->page(0)->findChild<BarChartView*>(); }
    bool isLoading() const { return page->progressIndicator()->isVisible(); }
    // The drawn share of the power chart's hour `slot` on battery.
    double onBatteryShare(int slot) const {
        // Takes the first bar set of the first stacked series. The share is a percentage of the
        // hour: 1800 seconds on battery give 50. Without a stacked series the result is -1, which
        // no real share can equal.
        for (QAbstractSeries* series : powerChart()->chart()->series())
            if (auto* stacked = qobject_cast<QStackedBarSeries*>(series))
                return stacked->barSets().at(0)->at(slot);
        return -1;
    }

    ManualAnimationDriver driver;
    HistoryPageKit kit;
    // Declared last and so destroyed first, while the kit's store, queues and settings still
    // exist.
    std::unique_ptr<HistoryVC> page;
};

TEST_F(HistoryVCTest, FirstAppearanceShowsTodaysPowerChart) {
    // Drops anything recorded earlier, so the count below covers this one appearance.
    kit.usage.clearRecordedEvents();
    open();
    EXPECT_EQ(title(), "Dec 26, 2026");
    EXPECT_EQ(shownPage()->objectName(), "PowerHistoryChartVC");
    EXPECT_FALSE(powerChart()->isShowingNoData());
    EXPECT_TRUE(page->powerHistoryButton()->isOn());
    EXPECT_TRUE(page->dayButton()->isChecked());
    EXPECT_FALSE(isLoading());
    QStringList pages;
    for (QWidget* p : page->pageController()->viewControllers())
        pages << p->objectName();
    // The type index doubles as the page index, so the pages have to stand in the same order as
    // the type list.
    EXPECT_EQ(pages, HistoryVC::historyTypeIdList());
    int sections = 0;
    for (const UsageReporter::Event& event : kit.usage.recordedEvents())
        if (event.name == "Main Window" && event.properties == QVariantMap{{"Section", "History"}})
            ++sections;
    EXPECT_EQ(sections, 1);
}

TEST_F(HistoryVCTest, TheIndicatorSpinsUntilTheChartShows) {
    open();
    click(page->weekButton());
    // The load is still queued here because nothing has been drained since the click.
    EXPECT_TRUE(isLoading());
    kit.drain();
    EXPECT_FALSE(isLoading());
}

TEST_F(HistoryVCTest, ClicksAreIgnoredWhileASwitchRuns) {
    open();
    click(page->usageHistoryButton());
    // The slide has started but the driver has not moved it, so the next three clicks all arrive
    // in the middle of the switch. None of them may change the offset, the mode or the buttons.
    ASSERT_TRUE(page->isAnimationRun());
    click(page->previousButton());
    click(page->monthButton());
    click(page->capacityHistoryButton());
    EXPECT_EQ(page->currentDateOffset(), 0);
    EXPECT_EQ(page->currentDateMode(), HistoryDateMode::day);
    EXPECT_TRUE(page->dayButton()->isChecked());
    EXPECT_FALSE(page->monthButton()->isChecked());
    EXPECT_TRUE(page->usageHistoryButton()->isOn());
    EXPECT_FALSE(page->capacityHistoryButton()->isOn());
    slide();
    EXPECT_FALSE(page->isAnimationRun());
    EXPECT_EQ(page->currentHistoryTypeIndex(), 1);
    EXPECT_EQ(shownPage()->objectName(), "UsageHistoryChartVC");
    // The end of the slide has to make the buttons accept the mouse again, or the next type could
    // not be chosen.
    EXPECT_TRUE(page->capacityHistoryButton()->isEnableMouseDown());
    EXPECT_FALSE(shownPage()->findChild<LineChartView*>()->isShowingNoData());
    click(page->capacityHistoryButton());
    slide();
    EXPECT_EQ(shownPage()->objectName(), "CapacityHistoryVC");
}

TEST_F(HistoryVCTest, StepsBetweenPeriodsAndAModeChangeReturnsToThePresent) {
    open();
    click(page->previousButton());
    click(page->previousButton());
    EXPECT_EQ(page->currentDateOffset(), -2);
    EXPECT_EQ(title(), "Dec 24, 2026");
    click(page->weekButton());
    // The two steps back are dropped: the week shown is the one holding 26 December, not one
    // counted from the 24th.
    EXPECT_EQ(page->currentDateOffset(), 0);
    EXPECT_EQ(title(), "Dec 21, 2026 - Dec 27, 2026");
    click(page->previousButton());
    EXPECT_EQ(title(), "Dec 14, 2026 - Dec 20, 2026");
    // A button with a tag that names no mode changes nothing, not even the offset.
    QPushButton stray;
    stray.setProperty("tag", 7);
    // Called directly because the stray button is not wired to the page. The offset is -1 at this
    // point, so a wrong reset to 0 would show.
    page->changeRange(&stray);
    EXPECT_EQ(page->currentDateOffset(), -1);
    EXPECT_EQ(page->currentDateMode(), HistoryDateMode::week);
    EXPECT_TRUE(page->weekButton()->isChecked());
    // Clicking the chosen mode again returns to the present.
    click(page->weekButton());
    EXPECT_EQ(page->currentDateOffset(), 0);
    EXPECT_TRUE(page->weekButton()->isChecked());
    click(page->monthButton());
    EXPECT_EQ(title(), "Dec, 2026");
    click(page->yearButton());
    EXPECT_EQ(title(), "2026");
    EXPECT_FALSE(page->monthButton()->isChecked());
}

// Today keeps its 24 slots although the records end at 14:00. Tomorrow lies wholly after the kit's
// clock and has no records, so the chart has to report that it has no data.
TEST_F(HistoryVCTest, TheFutureShowsItsTitleAndNoData) {
    open();
    // Today's hours still to come stand as background bars alone.
    ASSERT_EQ(powerChart()->keys().size(), 24u);
    click(page->nextButton());
    kit.drain();
    EXPECT_EQ(title(), "Dec 27, 2026");
    EXPECT_TRUE(powerChart()->isShowingNoData());
}

TEST_F(HistoryVCTest, EachAppearanceStartsAtThePresentAndKeepsTypeAndMode) {
    open();
    click(page->monthButton());
    click(page->healthHistoryButton());
    slide();
    click(page->previousButton());
    EXPECT_EQ(title(), "Nov, 2026");
    // Hiding and showing counts as a new appearance: the offset of -1 goes back to 0, while month
    // mode and the fourth type stay.
    page->hide();
    page->show();
    kit.drain();
    EXPECT_EQ(page->currentDateOffset(), 0);
    EXPECT_EQ(title(), "Dec, 2026");
    EXPECT_EQ(page->currentDateMode(), HistoryDateMode::month);
    EXPECT_EQ(shownPage()->objectName(), "HealthHistoryChartVC");
}

TEST_F(HistoryVCTest, LoggingOffShowsTheDisabledPageAndOnAgainReloads) {
    open();
    kit.setSetting("isEnableHistoryLogging", false);
    slide();
    EXPECT_TRUE(page->pageController()->isBlockContent());
    EXPECT_EQ(shownPage()->objectName(), "DisabledScreenVC");
    EXPECT_TRUE(shownPage()->isVisible());
    click(shownPage()->findChild<QPushButton*>("preferencesButton"));
    EXPECT_EQ(kit.preferencesOpened, 1);

    // Time logged meanwhile shows once logging is back.
    ASSERT_EQ(onBatteryShare(14), 0);
    // Half an hour in state 0 within the hour from 14:00: 1800 of 3600 seconds, a share of 50.
    kit.addPower(HistoryPageKit::at(2026, 12, 26, 14), 1800, 0);
    kit.setSetting("isEnableHistoryLogging", true);
    slide();
    EXPECT_EQ(shownPage()->objectName(), "PowerHistoryChartVC");
    EXPECT_FALSE(isLoading());
    EXPECT_EQ(onBatteryShare(14), 50);
}

TEST_F(HistoryVCTest, AppearingWithLoggingOffShowsTheDisabledPage) {
    kit.setSetting("isEnableHistoryLogging", false);
    open();
    EXPECT_EQ(shownPage()->objectName(), "DisabledScreenVC");
    EXPECT_TRUE(shownPage()->isVisible());
    // The power page would be in front at a first appearance, so it must not show beside the
    // disabled one.
    EXPECT_FALSE(page->pageController()->page(0)->isVisible());
}

TEST_F(HistoryVCTest, ATypeChosenWhileBlockedIsTheOneShownWhenTheBlockLifts) {
    open();
    kit.setSetting("isEnableHistoryLogging", false);
    slide();
    click(page->capacityHistoryButton());
    // While the content is blocked there is nothing to slide. The choice is recorded at once and
    // the buttons stay usable, with the disabled page still in front.
    EXPECT_FALSE(page->isAnimationRun());
    EXPECT_EQ(page->currentHistoryTypeIndex(), 2);
    EXPECT_TRUE(page->capacityHistoryButton()->isEnableMouseDown());
    EXPECT_EQ(shownPage()->objectName(), "DisabledScreenVC");
    kit.setSetting("isEnableHistoryLogging", true);
    slide();
    EXPECT_EQ(shownPage()->objectName(), "CapacityHistoryVC");
    EXPECT_TRUE(page->capacityHistoryButton()->isOn());
}

TEST_F(HistoryVCTest, ClockAndFirstWeekdaySettingsReload) {
    open();
    ASSERT_TRUE(powerChart()->xAxisLabels().contains("3pm"));
    kit.setSetting("is24HourTime", true);
    kit.drain();
    EXPECT_TRUE(powerChart()->xAxisLabels().contains("15"));

    click(page->weekButton());
    kit.drain();
    EXPECT_EQ(title(), "Dec 21, 2026 - Dec 27, 2026");
    EXPECT_EQ(powerChart()->xAxisLabels().first(), "Dec 21");
    // 0 makes Sunday the first day. The 26th is a Saturday, so its week moves from 21-27 to 20-26
    // December, in the title as well as on the axis.
    kit.setSetting("firstDayOfWeekIndex", 0);
    kit.drain();
    EXPECT_EQ(title(), "Dec 20, 2026 - Dec 26, 2026");
    EXPECT_EQ(powerChart()->xAxisLabels().first(), "Dec 20");
}

TEST_F(HistoryVCTest, ReloadsAfterAClearOnlyWhileShowing) {
    open();
    kit.center.post("historyLoggingDataDidUpdate");
    // The reload starts inside the post, before anything is drained.
    EXPECT_TRUE(isLoading());
    kit.drain();
    page->hide();
    kit.center.post("historyLoggingDataDidUpdate");
    kit.setSetting("is24HourTime", true);
    // isVisibleTo leaves out the hidden page itself. Plain isVisible would be false for any child
    // of a hidden page and so prove nothing about a load having started.
    EXPECT_EQ(page->findChild<QProgressBar*>("progressIndicator")->isVisibleTo(page.get()), false);
    kit.drain();
    // Still the 12-hour labels drawn before the page went away.
    EXPECT_TRUE(powerChart()->xAxisLabels().contains("3pm"));
}

TEST_F(HistoryVCTest, WithoutAContainerTheTypeButtonsStayAlive) {
    open();
    QWidget notAContainer;
    // A widget that is not a page container leaves the page with no controller at all.
    page->prepareForSegue("PageController", &notAContainer);
    ASSERT_EQ(page->pageController(), nullptr);
    click(page->usageHistoryButton());
    // With no container there is no slide whose end could free the buttons, so the switch must
    // finish within the click; otherwise the next type click would be refused for good.
    EXPECT_FALSE(page->isAnimationRun());
    EXPECT_TRUE(page->usageHistoryButton()->isOn());
    EXPECT_TRUE(page->powerHistoryButton()->isEnableMouseDown());
    click(page->capacityHistoryButton());
    EXPECT_TRUE(page->capacityHistoryButton()->isOn());
    click(page->previousButton());
    EXPECT_EQ(title(), "Dec 25, 2026");
}

TEST_F(HistoryVCTest, APageThatCannotBeMadeLeavesTheContainerEmpty) {
    page = kit.makePage("CapacityHistoryVC");
    // One page that cannot be made means none is added, so the remaining types do not slip to
    // wrong indexes.
    EXPECT_TRUE(page->pageController()->viewControllers().isEmpty());
    page->show();
    kit.drain();
    EXPECT_EQ(title(), "Dec 26, 2026");
    click(page->usageHistoryButton());
    driver.run(400);
    // Choosing a type with no page to slide to must still end, or later clicks would stay blocked.
    EXPECT_FALSE(page->isAnimationRun());
}
