/*
 * Checks which page a chart container shows while single pages or the whole content are blocked,
 * and how pages slide in and out. The last page stands in whenever the wanted one may not be
 * shown. A table of step lists drives the blocking test: each step is applied to a fresh container
 * and its slide is run to the end before the next, then the page in front, the recorded blocks and
 * the number of completions are compared. The remaining tests look inside a slide, at its
 * callbacks and at resizing. Animation time is moved by hand, so nothing waits on a real clock.
 */
#include "windows/ChartPageController.h"

#include "support/ManualAnimationDriver.h"
#include "windows/ViewController.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// Counts the two calls a page gets around a slide, which shows whether a switch really slid or
// merely ran its completion.
class CountingPage : public ViewController {
public:
    int starts = 0;
    int completes = 0;
    void startAnimation() override { ++starts; }
    void completeAnimation() override { ++completes; }
};

// Three pages: two charts and the disabled page last.
struct Container {
    Container() {
        for (int i = 0; i < 3; ++i)
            pages.push_back(new CountingPage);
        controller.setViewControllers({pages[0], pages[1], pages[2]});
        // The height of 300 matters below: a page waiting out of sight is placed at y 300.
        controller.resize(400, 300);
        controller.show();
    }
    // Returns -1 when no page is visible and -2 when more than one is, so a page left behind by a
    // slide cannot pass as a valid index.
    qint64 visiblePage() const {
        qint64 visible = -1;
        for (qint64 i = 0; i < 3; ++i)
            if (pages[i]->isVisible())
                visible = visible == -1 ? i : -2;
        return visible;
    }

    // Declared before the controller so that it is in place when the first animation starts and is
    // still there when the controller is destroyed.
    ManualAnimationDriver driver;
    ChartPageController controller;
    std::vector<CountingPage*> pages;
};

using Step = std::function<void(ChartPageController&, int& completions)>;

// The steps run in order, and the other fields describe the state after the last one.
struct BlockRow {
    const char* name;
    std::vector<Step> steps;
    qint64 shownPage;
    std::set<qint64> blocked;
    bool contentBlocked;
    int completions;
};

// The counter is captured by reference and raised when the slide ends, so it must outlive the
// slide.
Step show(qint64 index) {
    return [index](ChartPageController& c, int& n) { c.showPage(index, [&n] { ++n; }); };
}
// Blocking takes no completion, so a slide it causes adds nothing to the count.
Step block(qint64 index) {
    return [index](ChartPageController& c, int&) { c.blockPage(index); };
}
// The index only decides whether the container slides back; the blocks are lifted for the other
// pages too.
Step unblock(qint64 index) {
    return [index](ChartPageController& c, int&) { c.unblockPages(index); };
}
Step blockContent(bool flag) {
    return [flag](ChartPageController& c, int& n) { c.setBlockContent(flag, [&n] { ++n; }); };
}

} // namespace

class ChartPageControllerBlockTest : public ::testing::TestWithParam<BlockRow> {};

TEST_P(ChartPageControllerBlockTest, EndsOnThePageTheBlocksAllow) {
    const BlockRow& row = GetParam();
    Container c;
    int completions = 0;
    for (const Step& step : row.steps) {
        step(c.controller, completions);
        // The extra 20 ms carry the slide past its end. Without this the next step would meet a
        // container that is still moving.
        c.driver.run(PageController::slideDurationMs + 20);
    }
    EXPECT_EQ(c.controller.currentIndex(), row.shownPage);
    EXPECT_EQ(c.visiblePage(), row.shownPage);
    EXPECT_EQ(c.pages[row.shownPage]->pos(), QPoint(0, 0));
    // Compared as sets, so the order in which pages were blocked does not matter.
    const std::set<qint64> blocked(c.controller.blockedContents().begin(),
                                   c.controller.blockedContents().end());
    EXPECT_EQ(blocked, row.blocked);
    EXPECT_EQ(c.controller.isBlockContent(), row.contentBlocked);
    EXPECT_EQ(completions, row.completions);
}

// Completions count requests, not slides. With the content blocked, two refused switches still
// complete, which with the block itself makes 3. Setting the flag to the value it already has
// completes at once without moving. Lifting the content block returns to page 1, unless that page
// was blocked in the meantime, and then the last page stays.
INSTANTIATE_TEST_SUITE_P(
    States, ChartPageControllerBlockTest,
    ::testing::Values(
        BlockRow{"FreeSwitch", {show(1)}, 1, {}, false, 1},
        BlockRow{"BlockingTheShowingPageSlidesToTheLast", {show(1), block(1)}, 2, {1}, false, 1},
        BlockRow{"BlockingAnotherPageOnlyRecordsIt", {block(1)}, 0, {1}, false, 0},
        BlockRow{"ASwitchToABlockedPageLandsOnTheLast", {block(1), show(1)}, 2, {1}, false, 1},
        BlockRow{"LiftingWhileTheLastStandsInSlidesBack", {show(1), block(1), unblock(1)}, 1, {}, false, 1},
        BlockRow{"LiftingClearsEveryBlock", {block(0), block(1), unblock(0)}, 0, {}, false, 0},
        BlockRow{"LiftingAnUnblockedIndexStaysOnTheLast", {block(1), show(1), unblock(0)}, 2, {}, false, 1},
        BlockRow{"ContentBlockShowsTheLast", {show(1), blockContent(true)}, 2, {}, true, 2},
        BlockRow{"ContentBlockRefusesSwitches", {blockContent(true), show(0), show(1)}, 2, {}, true, 3},
        BlockRow{"LiftingTheContentBlockReturns",
                 {show(1), blockContent(true), blockContent(false)},
                 1,
                 {},
                 false,
                 3},
        BlockRow{"LiftedContentOntoABlockedPageStaysLast",
                 {show(1), blockContent(true), block(1), blockContent(false)},
                 2,
                 {1},
                 false,
                 3},
        BlockRow{"SameContentFlagOnlyCompletes", {blockContent(false)}, 0, {}, false, 1}),
    [](const ::testing::TestParamInfo<BlockRow>& info) { return std::string(info.param.name); });

TEST(ChartPageControllerTest, PagesSlideVerticallyUpwards) {
    Container c;
    c.controller.showPage(1);
    // Stops halfway, where both pages are partly in view and their positions show the direction of
    // travel.
    c.driver.run(PageController::slideDurationMs / 2);
    // Mid-slide the new content rises from below while the old leaves at the top.
    EXPECT_EQ(c.pages[1]->x(), 0);
    EXPECT_GT(c.pages[1]->y(), 0);
    EXPECT_LT(c.pages[1]->y(), 300);
    EXPECT_LT(c.pages[0]->y(), 0);
    EXPECT_TRUE(c.controller.isSliding());
    // One and a half durations have now passed, so the slide is over. The old page is hidden and
    // waits one height below, ready to rise the next time.
    c.driver.run(PageController::slideDurationMs);
    EXPECT_EQ(c.pages[1]->pos(), QPoint(0, 0));
    EXPECT_FALSE(c.pages[0]->isVisible());
    EXPECT_EQ(c.pages[0]->pos(), QPoint(0, 300));
    EXPECT_EQ(c.pages[1]->starts, 1);
    EXPECT_EQ(c.pages[1]->completes, 1);
}

TEST(ChartPageControllerTest, ABlockPathToTheShowingPageRunsOnlyTheCompletion) {
    Container c;
    c.controller.showPage(2);
    c.driver.run(PageController::slideDurationMs + 20);
    c.controller.blockPage(0);
    int completions = 0;
    // Page 0 is blocked, so the request lands on the page already in front.
    c.controller.showPage(0, [&] { ++completions; });
    // Checked before the driver runs again: with no slide to wait for, the completion has to come
    // at once. The page's own counters stay at 1 from the first switch.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(c.controller.isSliding());
    EXPECT_TRUE(c.pages[2]->isVisible());
    EXPECT_EQ(c.pages[2]->starts, 1);
    EXPECT_EQ(c.pages[2]->completes, 1);
}

TEST(ChartPageControllerTest, ContentBlockBeforeTheFirstSlideKeepsTheLastPageVisible) {
    ManualAnimationDriver driver;
    std::vector<CountingPage*> pages{new CountingPage, new CountingPage};
    ChartPageController controller;
    controller.setViewControllers({pages[0], pages[1]});
    controller.resize(300, 200);
    controller.show();
    // Comes before any switch, so the container has no earlier slide to rely on and must move from
    // its initial page to the last one.
    controller.setBlockContent(true);
    driver.run(PageController::slideDurationMs + 20);
    // A second block of the same kind and a refused switch leave the disabled page in front.
    controller.setBlockContent(true);
    controller.showPage(0);
    driver.run(PageController::slideDurationMs + 20);
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_FALSE(pages[0]->isVisible());
}

// The hidden page has to follow as well. Left at y 300 in a container now 420 high, it would lie
// inside the visible area.
TEST(ChartPageControllerTest, ResizeKeepsTheShowingPageFillingTheContainer) {
    Container c;
    c.controller.showPage(1);
    c.driver.run(PageController::slideDurationMs + 20);
    c.controller.resize(500, 420);
    EXPECT_EQ(c.pages[1]->geometry(), QRect(0, 0, 500, 420));
    EXPECT_EQ(c.pages[0]->pos(), QPoint(0, 420));
}
