// The desktop widget: when it shows, what it says, and where it sits.

#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "statusbar/WidgetManager.h"
#include "windows/ImageView.h"
#include "windows/WidgetController.h"
#include "windows/WidgetTopWindowsController.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Reading = WidgetController::Reading;

// The first part tries each combination of the two settings at start, and the second follows
// changes to them while one manager runs and after it has stopped.
TEST(WidgetManagerTest, ShowsTheWidgetOnlyWhileBothSettingsAreOn) {
    UserDefaults defaults{QString()};
    NotificationCenter center;
    PreferencesManager pref(defaults, center);
    int shown = 0, closed = 0;
    const struct {
        bool widget, logging;
    } rows[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& row : rows) {
        // The settings are written before this pass's manager is made, so start() finds them in
        // place and no change arrives while it runs.
        pref.setValue("isShowWidget", row.widget);
        pref.setValue("isEnableBatteryUsageLogging", row.logging);
        WidgetManager manager(
            pref, [&] { ++shown; }, [&] { ++closed; });
        // Cleared after construction, so that the counts below belong to start() alone: one call
        // to show when both settings are on, otherwise one call to close.
        shown = closed = 0;
        manager.start();
        EXPECT_EQ(shown, row.widget && row.logging ? 1 : 0) << row.widget << row.logging;
        EXPECT_EQ(closed, row.widget && row.logging ? 0 : 1) << row.widget << row.logging;
    }

    WidgetManager manager(
        pref, [&] { ++shown; }, [&] { ++closed; });
    manager.start();
    // The last row above left both settings off, so this manager starts closed. Clearing the
    // counters drops the call that start() made.
    shown = closed = 0;
    // One setting of the two is not enough; the widget shows when the second one follows.
    pref.setValue("isShowWidget", true);
    EXPECT_EQ(shown, 0);
    pref.setValue("isEnableBatteryUsageLogging", true);
    EXPECT_EQ(shown, 1);
    // Earlier steps may have counted a close, so the counter starts again for the change that
    // matters.
    closed = 0;
    pref.setValue("isEnableBatteryUsageLogging", false);
    EXPECT_EQ(closed, 1);
    manager.stop();
    pref.setValue("isEnableBatteryUsageLogging", true);
    EXPECT_EQ(shown, 1) << "stopped: settings no longer followed";
}

TEST(WidgetChargeTextTest, JoinsThePercentageAndTheTime) {
    // The percentage is rounded, so 84.6 reads 85%. A charged battery has "Charged" in place of
    // the time, and a missing percentage becomes three dashes with no space before the bracket.
    const struct {
        const char* name;
        Reading reading;
        const char* text;
    } rows[] = {{"charging", {85.0, "2:30", false, true}, "85% (2:30)"},
                {"rounded", {84.6, "1:05", false, false}, "85% (1:05)"},
                {"charged", {100.0, "--:--", true, true}, "100% (Charged)"},
                {"no percentage", {std::nullopt, "2:30", false, false}, "---(2:30)"},
                {"no percentage, unknown time", {std::nullopt, "--:--", false, false}, "---(--:--)"}};
    for (const auto& row : rows)
        EXPECT_EQ(WidgetController::chargeText(row.reading), QString::fromUtf8(row.text)) << row.name;
}

TEST(WidgetPositionTest, ReadsBackWhatItWrites) {
    EXPECT_EQ(WidgetController::positionText(QPoint(120, -40)), "{120, -40}");
    // Spaces around the text and a missing space after the comma are accepted, and fractions are
    // rounded: 12.6 gives 13. A missing brace, letters, an empty text or a number too large for an
    // int give no point at all.
    const struct {
        const char* text;
        std::optional<QPoint> point;
    } rows[] = {{"{120, -40}", QPoint(120, -40)},
                {" {12.6,7} ", QPoint(13, 7)},
                {"{1, 2", std::nullopt},
                {"120, 40", std::nullopt},
                {"{a, b}", std::nullopt},
                {"{1e30, 0}", std::nullopt},
                {"", std::nullopt}};
    for (const auto& row : rows)
        EXPECT_EQ(WidgetController::pointFromText(row.text), row.point) << row.text;
}

TEST(WidgetPositionTest, AFrameOffEveryScreenMovesOntoTheNearest) {
    // Two screens side by side: the second covers x from 1920 up to 3200 and is 1024 high, so the
    // two differ in height.
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // A frame that still shows on a screen stays put, even across the border between two. One that
    // is outside them all moves just far enough to fit: x = 3200 - 188 = 3012 on the right, y =
    // 1024 - 46 = 978 at the bottom, with the other coordinate kept.
    const struct {
        const char* name;
        QRect frame;
        QPoint placed;
    } rows[] = {{"on the first screen", QRect(100, 100, 188, 46), QPoint(100, 100)},
                {"half over an edge", QRect(1900, 500, 188, 46), QPoint(1900, 500)},
                {"right of the second (unplugged third)", QRect(4000, 300, 188, 46), QPoint(3200 - 188, 300)},
                {"above the first", QRect(50, -500, 188, 46), QPoint(50, 0)},
                {"below both, nearer the second", QRect(2500, 2000, 188, 46), QPoint(2500, 1024 - 46)}};
    for (const auto& row : rows)
        EXPECT_EQ(WidgetController::placeOnScreens(row.frame, screens).topLeft(), row.placed) << row.name;
}

class WidgetControllerTest : public ::testing::Test {
protected:
    WidgetControllerTest()
        : queues(&clock) {}

    // The content is given a callback that counts its calls and returns the fixture's current
    // reading. A test changes the reading, posts a notification and sees the new value without
    // making a new controller.
    std::unique_ptr<WidgetTopWindowsController> makeController() {
        return std::make_unique<WidgetTopWindowsController>([this] {
            return std::make_unique<WidgetController>(defaults, center, queues, [this] {
                ++reads;
                return reading;
            });
        });
    }
    // Gives null when the window is missing or is not a WidgetController.
    static WidgetController* contentOf(WidgetTopWindowsController& controller) {
        return qobject_cast<WidgetController*>(controller.window());
    }

    // The directory has to come before the defaults, whose file path is made from it. The defaults
    // outlive each controller made in a test, which is what lets a second controller find a saved
    // position.
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath("defaults.plist")};
    NotificationCenter center;
    ManualClock clock;
    QueueManager queues;
    std::optional<Reading> reading = Reading{85.0, "2:30", false, true};
    int reads = 0;
};

TEST_F(WidgetControllerTest, FollowsTheBatteryWhileShownAndShowsThePlugOnExternalPowerOnly) {
    auto controller = makeController();
    controller->showWindow();
    WidgetController* widget = contentOf(*controller);
    ASSERT_NE(widget, nullptr);
    auto* label = widget->findChild<QLabel*>("stateOfChargeValue");
    auto* plug = widget->findChild<ImageView*>("imageView");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(plug, nullptr);
    EXPECT_EQ(label->text(), "85% (2:30)");
    EXPECT_TRUE(plug->isVisible());

    // The callback hands out the new value, but the label changes when a notification makes the
    // widget ask for it. Two different notifications are used in this test, and both must lead to
    // a refresh.
    reading = Reading{60.0, "3:10", false, false};
    center.post("BatteryServiceDidUpdate");
    EXPECT_EQ(label->text(), "60% (3:10)");
    EXPECT_FALSE(plug->isVisible());

    // No reading at all leaves the brackets empty, unlike a reading that lacks just its percentage
    // and still shows the time.
    reading.reset();
    center.post("statisticsDataDidUpdate");
    EXPECT_EQ(label->text(), "---()");
    EXPECT_FALSE(plug->isVisible());
}

TEST_F(WidgetControllerTest, HidingRemovesBothObserversSoAShowAgainObservesOnce) {
    auto controller = makeController();
    controller->showWindow();
    WidgetController* widget = contentOf(*controller);
    widget->hide();
    // Counted after hiding, so reads made while showing or hiding do not matter.
    const int hiddenReads = reads;
    center.post("BatteryServiceDidUpdate");
    center.post("statisticsDataDidUpdate");
    EXPECT_EQ(reads, hiddenReads) << "not observing while hidden";

    controller->showWindow();
    // Each notification must add exactly one read. If observers from the first showing were still
    // there, the first post would already add two.
    const int shownReads = reads;
    center.post("statisticsDataDidUpdate");
    EXPECT_EQ(reads, shownReads + 1);
    center.post("BatteryServiceDidUpdate");
    EXPECT_EQ(reads, shownReads + 2);
}

TEST_F(WidgetControllerTest, SavesItsPositionWhenMovedAndRestoresItOnTheNextShow) {
    {
        // The inner scope destroys the first controller, so the second one can learn the position
        // from the defaults alone.
        auto controller = makeController();
        controller->showWindow();
        contentOf(*controller)->move(140, 90);
        // The position is written by the move itself, before the window is hidden or closed.
        EXPECT_EQ(defaults.stringForKey("widgetWindowPosition"), std::optional<QString>("{140, 90}"));
    }
    auto controller = makeController();
    controller->showWindow();
    EXPECT_EQ(contentOf(*controller)->pos(), QPoint(140, 90));
}

TEST_F(WidgetControllerTest, AMissingPositionLeavesTheWindowWhereItIsAndAnOffScreenOneComesBack) {
    {
        auto controller = makeController();
        WidgetController* widget = contentOf(*controller);
        // Moved before the first show; with no saved position to restore, showing must not shift
        // it.
        widget->move(30, 40);
        controller->showWindow();
        EXPECT_EQ(widget->pos(), QPoint(30, 40));
    }
    defaults.set("widgetWindowPosition", "{90000, 90000}");
    // A new controller is made so that the far away position is read as it would be at the next
    // start.
    auto controller = makeController();
    controller->showWindow();
    const QRect frame = contentOf(*controller)->frameGeometry();
    // The available geometry leaves out areas reserved by the desktop, such as a task bar, and the
    // whole frame has to lie inside it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
}

TEST_F(WidgetControllerTest, TheWidgetWindowFloatsAndTakesClicks) {
    auto controller = makeController();
    controller->showWindow();
    const Qt::WindowFlags flags = contentOf(*controller)->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::Tool);
    // With this flag set, mouse events would pass through to the windows below.
    EXPECT_FALSE(flags & Qt::WindowTransparentForInput);
}

} // namespace
