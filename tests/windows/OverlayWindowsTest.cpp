// The assistant window over the simulated Dock: its window keeps out of the way and lets clicks
// through, and its circles sit on the reported tiles in their levels' colours. The widget's box
// moves its window when dragged.

#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UserDefaults.h"
#include "platform/sim/SimDockService.h"
#include "platform/sim/SimWorkspace.h"
#include "statusbar/DockItemManager.h"
#include "windows/AppHelperController.h"
#include "windows/Box.h"
#include "windows/CircleView.h"
#include "windows/TopWindowController.h"
#include "windows/WidgetController.h"
#include "windows/WidgetTopWindowsController.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Tile = SimDockService::Tile;

// The simulated Dock shows three tiles but the list holds two applications. "Browser" has none,
// which is why the tests expect two marks.
class OverlayWindowsTest : public ::testing::Test {
protected:
    OverlayWindowsTest()
        : pref(defaults, center)
        , queues(&clock)
        , workspace(false) {
        editor = workspace.launch({0, "Editor", "org.example.Editor", {}, {}, {}});
        music = workspace.launch({0, "Music", "org.example.Music", {}, {}, {}});
        // The Dock is launched as a process of its own because setDock() below needs its process
        // identifier.
        const qint64 pid = workspace.launch({0, "Dock", SimDockService::dockBundleIdentifier, {}, {}, {}})
                               ->processIdentifier();
        // Three tiles of 64 side by side fill the Dock's 192: they start at x = 100, 164 and 228,
        // all at y = 400.
        dock.setDock(pid, QRectF(100, 400, 192, 64),
                     {Tile{QRectF(100, 400, 64, 64), "Editor"}, Tile{QRectF(164, 400, 64, 64), "Browser"},
                      Tile{QRectF(228, 400, 64, 64), "Music"}});
        // The values 0.7 and 9.0 lie far enough apart to fall into different levels, so the two
        // marks get different colours.
        applications = {ApplicationItem{"1", "Editor", 0.7, 0, editor},
                        ApplicationItem{"2", "Music", 9.0, 0, music}};
        // The manager is handed a function that reads the applications member when called, not a
        // fixed list. A test can therefore edit the list and see the change after the next
        // updateDockItems().
        manager = std::make_unique<DockItemManager>(
            DockItemManager::Collaborators{pref,
                                           center,
                                           queues,
                                           workspace,
                                           dock,
                                           [this] { return applications; },
                                           {},
                                           [] { return std::optional<bool>(false); },
                                           [] {},
                                           [] {},
                                           {}});
    }

    // Declaration order matters: pref is built from defaults and center, and queues from clock.
    // The manager comes last, so it is destroyed before the collaborators it was given.
    UserDefaults defaults{QString()};
    NotificationCenter center;
    PreferencesManager pref;
    ManualClock clock;
    QueueManager queues;
    SimWorkspace workspace;
    SimDockService dock;
    RunningApplicationPtr editor, music;
    QList<ApplicationItem> applications;
    std::unique_ptr<DockItemManager> manager;
};

TEST_F(OverlayWindowsTest, TheAssistantWindowFloatsOutOfTheWayAndLetsClicksThrough) {
    TopWindowController controller([this] { return std::make_unique<AppHelperController>(*manager); });
    controller.showWindow();
    QWidget* window = controller.window();
    const Qt::WindowFlags flags = window->windowFlags();
    // WindowTransparentForInput passes clicks on to what lies beneath, and
    // WindowDoesNotAcceptFocus keeps the keyboard with the application in use. A failure prints
    // the number of the missing flag.
    for (const auto flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                            Qt::WindowTransparentForInput, Qt::WindowDoesNotAcceptFocus})
        EXPECT_TRUE(flags.testFlag(flag)) << int(flag);
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(window->isActiveWindow());
}

TEST_F(OverlayWindowsTest, MarksTheReportedTilesInTheirLevelsColoursAndFollowsTheReport) {
    TopWindowController controller([this] { return std::make_unique<AppHelperController>(*manager); });
    controller.showWindow();
    auto* helper = qobject_cast<AppHelperController*>(controller.window());
    // Showing the window has made the helper the manager's delegate. updateDockItems() below
    // relies on that link, since the test never calls the helper to place its marks.
    ASSERT_EQ(manager->delegate(), helper);
    manager->updateDockItems();
    const QList<CircleView*> marks = helper->findChildren<CircleView*>("mark");
    ASSERT_EQ(marks.size(), 2);
    // markRect() answers in screen coordinates, while a mark's geometry is relative to the helper.
    // Adding helper->pos() brings both into the same system before they are compared.
    const QRect first = AppHelperController::markRect(manager->dockItemList().at(0));
    const QRect second = AppHelperController::markRect(manager->dockItemList().at(1));
    // The window covers just the bounding rectangle of its marks, not the whole Dock.
    EXPECT_EQ(helper->geometry(), first | second);
    EXPECT_EQ(marks.at(0)->geometry().translated(helper->pos()), first);
    EXPECT_EQ(marks.at(1)->geometry().translated(helper->pos()), second);
    EXPECT_EQ(marks.at(0)->color(), QColor(253, 148, 38));
    EXPECT_EQ(marks.at(1)->color(), QColor(224, 65, 71));
    // Inside the Editor tile's top right corner.
    EXPECT_TRUE(QRect(100, 400, 64, 64).contains(first));
    // The tile's centre is at 100 + 32 = 132 and 400 + 32 = 432. A mark centred right of 132 and
    // above 432 sits in the top right quarter, as y grows downwards.
    EXPECT_GT(first.center().x(), 100 + 32);
    EXPECT_LT(first.center().y(), 400 + 32);

    // Checks what is painted as well as the color() property: the middle pixel of the grabbed mark
    // must have the level's colour.
    const QImage drawn = marks.at(0)->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.rect().center()).rgb(), QColor(253, 148, 38).rgb());

    // Removes Music. Its tile stays in the Dock, but without an application it gets no mark, and
    // the old mark must already be gone from the children when updateDockItems() returns.
    applications.removeLast();
    manager->updateDockItems();
    EXPECT_EQ(helper->findChildren<CircleView*>("mark").size(), 1) << "the old marks go";

    controller.close();
    EXPECT_EQ(manager->delegate(), nullptr) << "a hidden assistant is no delegate";
}

// The drag goes from (20, 20) to (70, 50), an offset of (50, 30). Added to the starting point
// (200, 150), this gives (250, 180).
TEST(WidgetDragTest, ADragOnTheBoxMovesTheWindow) {
    UserDefaults defaults{QString()};
    NotificationCenter center;
    ManualClock clock;
    QueueManager queues(&clock);
    WidgetTopWindowsController controller([&] {
        return std::make_unique<WidgetController>(defaults, center, queues, [] { return std::nullopt; });
    });
    controller.showWindow();
    QWidget* window = controller.window();
    window->move(200, 150);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* box = window->findChild<Box*>("box");
    ASSERT_NE(box, nullptr);
    // The points are relative to the box, not to the screen. The release repeats the last move's
    // point, and the expected position counts the offset once.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(box, QPoint(70, 50));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(70, 50));
    EXPECT_EQ(window->pos(), QPoint(250, 180));
    // The drag itself stores the new position, as the test makes no call to save it. The stored
    // form is a string with braces, "{250, 180}".
    EXPECT_EQ(defaults.stringForKey("widgetWindowPosition"), std::optional<QString>("{250, 180}"));
}

} // namespace
