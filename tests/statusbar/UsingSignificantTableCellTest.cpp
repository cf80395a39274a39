// The application-list cell and the main window's menu cell.

#include "statusbar/UsingSignificantTableCell.h"

#include "foundation/AnimationGroup.h"
#include "statusbar/MenuTableCellView.h"
#include "statusbar/SecondaryLabel.h"
#include "statusbar/UsingSignificantTableCellDelegate.h"
#include "support/ManualAnimationDriver.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

class RecordingDelegate : public UsingSignificantTableCellDelegate {
public:
    // Copies of the entries passed to the delegate, in call order, so a test can count the
    // requests and compare their contents.
    std::vector<std::optional<ApplicationItem>> quits;
    void quitApplication(const std::optional<ApplicationItem>& application) override {
        quits.push_back(application);
    }
};

// Passing nullopt leaves `application` null, which stands for an entry with no running
// application. Otherwise the process identifier 42 matches the entry's own "42".
ApplicationItem item(std::optional<RunningApplication::ActivationPolicy> policy) {
    ApplicationItem entry{"42", "Editor", 3.5, 12.0, nullptr};
    if (policy) {
        RunningApplication::Info info;
        info.processIdentifier = 42;
        info.localizedName = "Editor";
        info.activationPolicy = *policy;
        entry.application = std::make_shared<RunningApplication>(info);
    }
    return entry;
}

TEST(UsingSignificantTableCellTest, BoxesShowTheShareLevel) {
    struct Case {
        int level;
        bool box2;
        bool box3;
    };
    UsingSignificantTableCell cell;
    // The levels sit on both sides of each step: 15 shows one box and 16 two, 30 still two and 31
    // three.
    for (const Case& c : {Case{0, false, false}, Case{15, false, false}, Case{16, true, false},
                          Case{30, true, false}, Case{31, true, true}, Case{100, true, true}}) {
        SCOPED_TRACE(c.level);
        cell.configure(c.level, item(std::nullopt));
        // The cell itself is never shown, so isVisible() would be false throughout. isVisibleTo()
        // tells whether the box would appear if the cell did.
        EXPECT_TRUE(cell.indicatorBox1()->isVisibleTo(&cell));
        EXPECT_EQ(cell.indicatorBox2()->isVisibleTo(&cell), c.box2);
        EXPECT_EQ(cell.indicatorBox3()->isVisibleTo(&cell), c.box3);
        // The bools add as 0 or 1: level 16 expects 1 + 1 + 0 = 2.
        EXPECT_EQ(UsingSignificantTableCell::boxesShown(c.level), 1 + c.box2 + c.box3);
        EXPECT_EQ(cell.indicatorBox3()->palette().color(QPalette::Window), QColor(252, 97, 103));
    }
}

TEST(UsingSignificantTableCellTest, QuitButtonOnlyForWindowedApplications) {
    struct Case {
        const char* name;
        std::optional<RunningApplication::ActivationPolicy> policy;
        bool shown;
    };
    // One cell serves all the cases, so those after Regular also check that configure() hides a
    // button shown before.
    UsingSignificantTableCell cell;
    for (const Case& c : {Case{"Regular", RunningApplication::ActivationPolicy::Regular, true},
                          Case{"Accessory", RunningApplication::ActivationPolicy::Accessory, false},
                          Case{"BackgroundOnly", RunningApplication::ActivationPolicy::Prohibited, false},
                          Case{"NotRunning", std::nullopt, false}}) {
        SCOPED_TRACE(c.name);
        cell.configure(20, item(c.policy));
        EXPECT_EQ(cell.quitApp()->isVisibleTo(&cell), c.shown);
    }
}

TEST(UsingSignificantTableCellTest, QuitAsksTheDelegateForTheKeptEntry) {
    UsingSignificantTableCell cell;
    cell.quitSelectedApp(); // no delegate: nothing
    RecordingDelegate delegate;
    cell.setDelegate(&delegate);
    const ApplicationItem entry = item(RunningApplication::ActivationPolicy::Regular);
    cell.configure(40, entry);
    // click() emits the button's signal within the call, so the request can be checked on the next
    // line.
    cell.quitApp()->click();
    // An assertion that ends the test here keeps the next line from indexing an empty vector.
    ASSERT_EQ(delegate.quits.size(), 1u);
    EXPECT_EQ(delegate.quits[0], entry);
}

TEST(MenuTableCellViewTest, SelectedLookAtOnceAndAnimated) {
    // While this driver is installed, animation time moves only through run(), which makes the
    // halfway checks below repeatable.
    ManualAnimationDriver driver;
    MenuTableCellView cell;
    cell.resize(240, MenuTableCellView::rowHeight);
    cell.image = QIcon(":/images/menuHistory.svg");
    cell.selectedImage = QIcon(":/images/menuHistorySelected.svg");

    // Without an animation group the whole look applies at once: the layer is at 55 with no time
    // passed.
    cell.setSelected(true);
    EXPECT_TRUE(cell.isFirstMenuItem);
    EXPECT_TRUE(cell.selectionView()->isVisibleTo(&cell));
    EXPECT_EQ(cell.menuTitle()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(cell.layer()->x(), 55);

    bool done = false;
    AnimationGroup::run(
        200, AnimationGroup::Timing::Default,
        [&](AnimationGroup& group) { cell.animateSelection(false, group); }, [&] { done = true; });
    // No animation time has passed yet, so the highlight and the title colour must change at the
    // start; only the layer's position is checked as a slide.
    EXPECT_FALSE(cell.selectionView()->isVisibleTo(&cell));
    // The palette's secondary text: the fixed menu-title grey is too faint on the sidebar.
    EXPECT_EQ(cell.menuTitle()->palette().color(QPalette::WindowText),
              SecondaryLabel::secondaryColor(cell.window()->palette()));
    EXPECT_TRUE(cell.isFirstMenuItem) << "the animated look does not store the flag";
    // Halfway through the 200 ms, the position is only required to lie strictly between the ends,
    // so the test doesn't depend on the exact timing curve.
    driver.run(100);
    EXPECT_GT(cell.layer()->x(), 0);
    EXPECT_LT(cell.layer()->x(), 55);
    // 100 + 120 = 220 ms goes past the 200 ms duration, so the slide has ended and the completion
    // has run.
    driver.run(120);
    EXPECT_TRUE(done);
    EXPECT_EQ(cell.layer()->x(), 0);
}

} // namespace
