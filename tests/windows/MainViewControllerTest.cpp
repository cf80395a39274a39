/*
 * Tests the main window's menu and pages together. A chosen row first moves the menu cells, then
 * slides its page in, and only at the end is the delegate told the row number. While that runs,
 * isAnimationRun() is true and other row changes are refused, except the battery usage command,
 * which waits for the end. The fixture registers simple counting pages, plus a real energy page
 * whose section switch can be checked. Animations advance through the manual driver, so a test can
 * stop between the two stages.
 */
#include "windows/MainViewController.h"

#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "statusbar/MenuTableCellView.h"
#include "support/ManualAnimationDriver.h"
#include "windows/ChartPageController.h"
#include "windows/EnergyVC.h"
#include "windows/MainViewControllerDelegate.h"
#include "windows/PageController.h"
#include "windows/PlaceholderPage.h"
#include "windows/ScreensStoryboard.h"
#include "windows/TableView.h"
#include "windows/ToggleButton.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kMenuList = QStringLiteral(KORVALEN_SOURCE_DIR "/resources/MenuList.plist");
QString fixture(const char* name) {
    return QStringLiteral(KORVALEN_FIXTURES "/windows/") + name;
}

// A page that counts the hooks around its slides.
class CountingPage : public ViewController {
public:
    int starts = 0;
    int completes = 0;
    void startAnimation() override { ++starts; }
    void completeAnimation() override { ++completes; }
};

// Keeps the codes in order of arrival, so a test sees which changes were reported, in what order,
// and that none came twice.
class RecordingDelegate : public MainViewControllerDelegate {
public:
    std::vector<int> codes;
    void selectMenuItem(int code) override { codes.push_back(code); }
};

class MainViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pref.setValue("isEnableBatteryUsageLogging", true);
        for (const QString& id : ScreensStoryboard::knownIdentifiers()) {
            if (id == QLatin1String("EnergyVC"))
                storyboard.registerPage(id, [this] {
                    // This runs when the storyboard makes the page, not during SetUp, and uses the
                    // fixture's members at that time. The controllers are local to the test
                    // bodies, so they are gone before those members are.
                    return new EnergyVC([] { return nullptr; }, pref, clock, reporter,
                                        [](const QString& name) {
                                            // The sections are empty pages that carry just a name;
                                            // the tests look at which one is in front, not at what
                                            // it shows.
                                            auto* section = new ViewController;
                                            section->setObjectName(name);
                                            return section;
                                        });
                });
            else
                storyboard.registerPage(id, [id] {
                    // The id is captured by value, because the factory is kept after the loop
                    // variable is gone.
                    auto* page = new CountingPage;
                    page->setObjectName(id);
                    return page;
                });
        }
    }

    std::unique_ptr<MainViewController> make(const QString& path = kMenuList) {
        auto controller = std::make_unique<MainViewController>(path, &storyboard);
        // Set before the window is shown, so that a report made during the first display would be
        // recorded too. Tests that expect an empty list depend on this.
        controller->setDelegate(&delegate);
        controller->resize(900, 600);
        controller->show();
        return controller;
    }

    QWidget* page(MainViewController& controller, int index) {
        return controller.pageController()->page(index);
    }

    // Sends a real mouse click to the middle of the row, so the table's own refusal of clicks is
    // tested too. selectMenuRow() is the other way in, by command. The row needs a laid-out
    // rectangle, so the controller must have been shown.
    void clickRow(MainViewController& controller, int row) {
        TableView* table = controller.menuTableView();
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    }

    ManualAnimationDriver driver;
    UserDefaults defaults{""};
    NotificationCenter center;
    // Built from defaults and center, so it has to stay declared after them: members are
    // initialised in the order of declaration.
    PreferencesManager pref{defaults, center};
    ManualClock clock;
    UsageReporter reporter;
    ScreensStoryboard storyboard;
    RecordingDelegate delegate;
};

TEST_F(MainViewControllerTest, MenuListResourceHasFiveValidEntriesInPageOrder) {
    // The list in the source tree and the one at the program's default path have to pass the same
    // checks.
    for (const QString& path : {kMenuList, MainViewController::defaultMenuListPath()}) {
        SCOPED_TRACE(path.toStdString());
        const auto entries = MainViewController::readMenuList(path);
        ASSERT_EQ(entries.size(), 5);
        QStringList ids;
        for (const auto& entry : entries) {
            ids << entry.value("id");
            EXPECT_FALSE(entry.value("key").isEmpty());
            for (const char* image : {"icon", "iconSelected"}) {
                // Each entry names two images, and both must exist as SVG files in the compiled
                // resources.
                const QString file = QStringLiteral(":/images/%1.svg").arg(entry.value(image));
                EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
            }
        }
        // The row number serves as the page index, so the order of the entries matters and not
        // just their presence.
        EXPECT_EQ(ids, ScreensStoryboard::knownIdentifiers());
    }
}

TEST_F(MainViewControllerTest, MalformedMenuListsGiveNoEntries) {
    for (const char* name :
         {"MenuListDictionaryRoot.plist", "MenuListNumberValue.plist", "NoSuchFile.plist"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(MainViewController::readMenuList(fixture(name)).isEmpty());
    }
    // An empty list is no reason to fail: the controller is still built, with no rows and no
    // pages.
    auto controller = make(fixture("MenuListDictionaryRoot.plist"));
    EXPECT_EQ(controller->menuTableView()->rowCount(), 0);
    EXPECT_TRUE(controller->pageController()->viewControllers().isEmpty());
}

TEST_F(MainViewControllerTest, EntryWithoutIdAddsNoPageAndLaterPagesMoveDown) {
    auto controller = make(fixture("MenuListMissingId.plist"));
    EXPECT_EQ(controller->menuTableView()->rowCount(), 3);
    // Pages are numbered as they are added, so the entry without an id leaves no gap. Three rows
    // then stand against two pages, and the page after the gap has index 1.
    ASSERT_EQ(controller->pageController()->viewControllers().size(), 2);
    EXPECT_EQ(page(*controller, 1)->objectName(), "SaveBatteryPowerVC");

    // Row 2 has no page of its own: the change ends without hiding the page in front.
    clickRow(*controller, 2);
    driver.run(600);
    EXPECT_FALSE(controller->isAnimationRun());
    EXPECT_EQ(controller->selectedRowIndex(), 2);
    EXPECT_TRUE(page(*controller, 0)->isVisible());
    // The delegate is told of the row even though no page slid in.
    EXPECT_EQ(delegate.codes, std::vector<int>{2});
}

TEST_F(MainViewControllerTest, EntryWithoutIconKeepsTheCellAsDesigned) {
    auto controller = make(fixture("MenuListMissingIcon.plist"));
    MenuTableCellView* complete = controller->viewForRow(0);
    MenuTableCellView* incomplete = controller->viewForRow(1);
    ASSERT_TRUE(complete && incomplete);
    EXPECT_EQ(complete->menuTitle()->text(), "Battery Health");
    EXPECT_FALSE(complete->image.isNull());
    EXPECT_TRUE(complete->selectionView()->isVisibleTo(complete));
    // A missing icon also costs the cell its title: an entry is shown whole or not at all.
    EXPECT_TRUE(incomplete->menuTitle()->text().isEmpty());
    EXPECT_TRUE(incomplete->image.isNull());
    EXPECT_TRUE(incomplete->selectedImage.isNull());
}

TEST_F(MainViewControllerTest, FirstDisplayShowsRowZeroAndItsPage) {
    auto controller = make();
    EXPECT_EQ(controller->menuTableView()->selectedRow(), 0);
    EXPECT_TRUE(controller->viewForRow(0)->isFirstMenuItem);
    // The layer of the selected cell stands 55 to the right and the others at 0. At first display
    // it is there at once, without the driver being run.
    EXPECT_EQ(controller->viewForRow(0)->layer()->x(), 55);
    EXPECT_EQ(controller->viewForRow(1)->layer()->x(), 0);
    EXPECT_TRUE(page(*controller, 0)->isVisible());
    EXPECT_EQ(page(*controller, 0)->x(), 0);
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(page(*controller, i)->isVisible()) << i;
}

TEST_F(MainViewControllerTest, RowChangeRefusesClicksUntilThePageHasSlidIn) {
    auto controller = make();
    clickRow(*controller, 3);
    EXPECT_TRUE(controller->isAnimationRun());
    EXPECT_EQ(controller->menuTableView()->selectedRow(), 3);

    // Both ways of choosing a row are tried during the change, the click and the command, and both
    // must leave row 3 selected.
    clickRow(*controller, 4);
    EXPECT_EQ(controller->menuTableView()->selectedRow(), 3);
    controller->selectMenuRow(MainViewController::Screen::details);
    EXPECT_EQ(controller->menuTableView()->selectedRow(), 3);

    // Just long enough for the first stage, the moving cells; the slide of the page starts after
    // it.
    driver.run(MainViewController::rowChangeDurationMs + 10);
    // The cells have moved; the page is still sliding and the delegate not yet told.
    EXPECT_EQ(controller->viewForRow(3)->layer()->x(), 55);
    EXPECT_EQ(controller->viewForRow(0)->layer()->x(), 0);
    EXPECT_TRUE(controller->isAnimationRun());
    EXPECT_TRUE(delegate.codes.empty());
    EXPECT_TRUE(page(*controller, 0)->isVisible());

    driver.run(PageController::slideDurationMs + 10);
    EXPECT_FALSE(controller->isAnimationRun());
    EXPECT_EQ(controller->selectedRowIndex(), 3);
    EXPECT_EQ(delegate.codes, std::vector<int>{3});
    EXPECT_TRUE(page(*controller, 3)->isVisible());
    EXPECT_EQ(page(*controller, 3)->x(), 0);
    EXPECT_FALSE(page(*controller, 0)->isVisible());
    // The page that left is parked one width to the left, where the next slide will bring it in
    // from.
    EXPECT_EQ(page(*controller, 0)->x(), -page(*controller, 0)->width());
    auto* history = static_cast<CountingPage*>(page(*controller, 3));
    // The hooks run once each per slide. A second start or a missing completion would leave a page
    // out of step with its animation.
    EXPECT_EQ(history->starts, 1);
    EXPECT_EQ(history->completes, 1);

    // A click that was refused during the change is accepted now, so the refusal has been lifted.
    clickRow(*controller, 4);
    EXPECT_TRUE(controller->isAnimationRun());
    driver.run(600);
    EXPECT_EQ(delegate.codes, (std::vector<int>{3, 4}));
}

TEST_F(MainViewControllerTest, ChoosingTheSelectedRowChangesNothing) {
    auto controller = make();
    clickRow(*controller, 0);
    controller->selectMenuRow(MainViewController::Screen::batteryHealth);
    EXPECT_FALSE(controller->isAnimationRun());
    driver.run(600);
    EXPECT_TRUE(delegate.codes.empty());
    // No report and no started slide: choosing the current row again must not replay the animation
    // on the page in front.
    EXPECT_EQ(static_cast<CountingPage*>(page(*controller, 0))->starts, 0);
}

TEST_F(MainViewControllerTest, SlidesAlwaysBringNewContentFromTheLeft) {
    auto controller = make();
    struct Step {
        const char* name;
        MainViewController::Screen to;
        int from;
    };
    // The second step starts where the first ended: from page 0 to 4, then from 4 to 1. The
    // direction must be the same whether the index rises or falls.
    for (const Step& step : {Step{"to a higher index", MainViewController::Screen::details, 0},
                             Step{"to a lower index", MainViewController::Screen::energy, 4}}) {
        SCOPED_TRACE(step.name);
        const int to = static_cast<int>(step.to);
        controller->selectMenuRow(step.to);
        QWidget* incoming = page(*controller, to);
        QWidget* outgoing = page(*controller, step.from);
        const int w = incoming->width();
        // The incoming page already waits one width to the left before its slide begins.
        EXPECT_EQ(incoming->x(), -w);
        PageController* pages = controller->pageController();
        // Steps through the cell stage, in which the pages do not move yet. The check of
        // isAnimationRun() keeps the loop from running forever if no slide ever starts.
        while (controller->isAnimationRun() && !pages->isSliding())
            driver.step(10);
        int lastIncoming = incoming->x();
        int lastOutgoing = outgoing->x();
        int samples = 0;
        // The first step is taken before the first comparison, so each sample is measured against
        // an earlier position. The loop leaves once the slide has ended, and the resting positions
        // are checked below.
        for (driver.step(20); pages->isSliding(); driver.step(20), ++samples) {
            EXPECT_GT(incoming->x(), lastIncoming);
            EXPECT_GT(outgoing->x(), lastOutgoing);
            EXPECT_LT(incoming->x(), 0);
            // Both pages move to the right: the old one leaves over the right edge while the new
            // one comes in from the left.
            EXPECT_GT(outgoing->x(), 0);
            EXPECT_LE(outgoing->x(), w);
            EXPECT_TRUE(outgoing->isVisible()) << "hidden before the slide completed";
            lastIncoming = incoming->x();
            lastOutgoing = outgoing->x();
        }
        // Guards against a slide that ends at once, in which case the checks in the loop would
        // pass without having run.
        EXPECT_GE(samples, 5);
        EXPECT_EQ(incoming->x(), 0);
        EXPECT_TRUE(incoming->isVisible());
        EXPECT_FALSE(outgoing->isVisible());
        // It left over the right edge but is put back on the left once hidden, ready for its next
        // entry.
        EXPECT_EQ(outgoing->x(), -outgoing->width());
    }
    EXPECT_EQ(delegate.codes, (std::vector<int>{4, 1}));
}

TEST_F(MainViewControllerTest, BatteryUsageSwitchesTheEnergyPage) {
    auto controller = make();
    auto* energy = qobject_cast<EnergyVC*>(page(*controller, 1));
    ASSERT_NE(energy, nullptr);

    controller->selectMenuRow(MainViewController::Screen::batteryUsage);
    EXPECT_EQ(controller->menuTableView()->selectedRow(), 1);
    EXPECT_TRUE(controller->isAnimationRun());
    // The section is chosen as soon as the command is given, while the row change is still
    // running, so the energy page slides in with the right button already on.
    EXPECT_TRUE(energy->batteryUsageButton()->isOn());
    EXPECT_FALSE(energy->energyButton()->isOn());
    driver.run(600);
    EXPECT_EQ(delegate.codes, std::vector<int>{1});
    EXPECT_EQ(energy->pageController()->currentIndex(), 1);

    // Already on the energy page: no slide of the page, only the section switch.
    energy->changeEnergyType(energy->energyButton());
    driver.run(400);
    ASSERT_EQ(energy->pageController()->currentIndex(), 0);
    controller->selectMenuRow(MainViewController::Screen::batteryUsage);
    // Row 1 is already selected, so the menu has nothing to animate and the delegate hears nothing
    // new; the list below still holds a single 1.
    EXPECT_FALSE(controller->isAnimationRun());
    EXPECT_TRUE(energy->isAnimationRun());
    driver.run(400);
    EXPECT_EQ(energy->pageController()->currentIndex(), 1);
    EXPECT_EQ(delegate.codes, std::vector<int>{1});
}

TEST_F(MainViewControllerTest, BatteryUsageDuringARowChangeWaitsForItsEnd) {
    auto controller = make();
    auto* energy = qobject_cast<EnergyVC*>(page(*controller, 1));
    ASSERT_NE(energy, nullptr);
    controller->selectMenuRow(MainViewController::Screen::history);
    // Stops 100 ms into the history change, so that the next command arrives in the middle of it.
    driver.run(100);
    controller->selectMenuRow(MainViewController::Screen::batteryUsage);
    // The command is held back as a whole: neither the menu row nor the energy page's section may
    // change yet.
    EXPECT_EQ(controller->menuTableView()->selectedRow(), 3);
    EXPECT_FALSE(energy->batteryUsageButton()->isOn());

    // 100 ms had already passed, so this run reaches 100 ms beyond the end of the history change.
    // That is enough for the deferred change to start but not to finish, and the delegate has
    // heard of row 3 alone.
    driver.run(MainViewController::rowChangeDurationMs + PageController::slideDurationMs);
    // The history change finished, then the deferred command started its own.
    EXPECT_EQ(delegate.codes, std::vector<int>{3});
    EXPECT_EQ(controller->menuTableView()->selectedRow(), 1);
    EXPECT_TRUE(energy->batteryUsageButton()->isOn());
    driver.run(600);
    EXPECT_EQ(delegate.codes, (std::vector<int>{3, 1}));
    EXPECT_TRUE(energy->isVisible());
    EXPECT_FALSE(page(*controller, 3)->isVisible());
    EXPECT_EQ(energy->pageController()->currentIndex(), 1);
}

TEST_F(MainViewControllerTest, BatteryUsageWithoutAnEnergyPageOnlySelectsRowOne) {
    // With nothing registered, the storyboard makes placeholder pages. It is declared before the
    // controller and so outlives it.
    ScreensStoryboard placeholders;
    auto controller = std::make_unique<MainViewController>(kMenuList, &placeholders);
    controller->resize(900, 600);
    controller->show();
    EXPECT_TRUE(qobject_cast<PlaceholderPage*>(controller->pageController()->page(1)));
    // The page at index 1 is not an energy page, so there is no section to switch; the command
    // must still select its row.
    controller->selectMenuRow(MainViewController::Screen::batteryUsage);
    EXPECT_EQ(controller->menuTableView()->selectedRow(), 1);
}

TEST_F(MainViewControllerTest, AResizeDuringASlideIsAppliedWhenItEnds) {
    auto controller = make();
    PageController* pages = controller->pageController();
    controller->selectMenuRow(MainViewController::Screen::details);
    while (controller->isAnimationRun() && !pages->isSliding())
        driver.step(10);
    ASSERT_TRUE(pages->isSliding());
    // Resizing must not disturb the running slide, whose positions were worked out from the old
    // width.
    controller->resize(1200, 800);
    driver.run(PageController::slideDurationMs + 10);
    ASSERT_FALSE(pages->isSliding());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // All five pages have to take the new size, not just the two that took part in the slide.
        EXPECT_EQ(page(*controller, i)->size(), pages->size());
    }
    EXPECT_EQ(page(*controller, 4)->x(), 0);
    // Parked by the new width as well, so that its next slide starts fully outside the container.
    EXPECT_EQ(page(*controller, 0)->x(), -pages->width());
}

TEST_F(MainViewControllerTest, ShowPageWithTheCurrentOrAMissingIndexRunsOnlyTheCompletion) {
    auto controller = make();
    PageController* pages = controller->pageController();
    // 0 is the page already in front, 5 is one past the last of the five pages and -1 lies before
    // the first.
    for (qint64 index : {qint64{0}, qint64{5}, qint64{-1}}) {
        SCOPED_TRACE(index);
        int completions = 0;
        pages->showPage(index, [&] { ++completions; });
        // The driver is not run in between, so the completion has to be called within showPage()
        // itself, and once. A row change waits for it to end; without it, a row that has no page
        // would leave the menu refusing clicks.
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(pages->isSliding());
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_TRUE(pages->page(0)->isVisible());
    }
}

} // namespace
