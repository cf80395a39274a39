// The About window: its labels from the information dictionary, the "Show Window" event of each
// showing, its place on the screen and the drag by its background.

#include "app/PreferencesManager.h"
#include "foundation/BundleInfo.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "windows/AboutViewController.h"
#include "windows/AboutWindowsController.h"
#include "windows/WindowManager.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What an About window needs, built anew for each test. Reporting is always allowed here, which
// leaves the sharing preference to decide whether an event is recorded.
struct AboutKit {
    AboutKit() {
        usage.setAllowed([] { return true; });
    }
    // The factory captures this kit by pointer and `info` by value, so the kit must outlive the
    // controller while the caller's dictionary need not.
    std::unique_ptr<AboutWindowsController> controller(std::optional<QVariantMap> info) {
        return std::make_unique<AboutWindowsController>([this, info]() -> std::unique_ptr<QWidget> {
            return std::make_unique<AboutViewController>(info, pref, usage);
        });
    }
    UserDefaults defaults{""};
    NotificationCenter center;
    // Built from the two members above, so it has to stay declared after them.
    PreferencesManager pref{defaults, center};
    UsageReporter usage;
};

// One dictionary and the label texts expected from it. An `info` of nullopt means no dictionary at
// all, which differs from a dictionary that lacks a key.
struct LabelCase {
    const char* name;
    std::optional<QVariantMap> info;
    const char* version;
    const char* appName;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

// The version text needs both values as strings; with one missing, or with numbers such as 2.1 and
// 145, it stays empty. The name differs by cause: a dictionary without one empties the label,
// while no dictionary leaves "Korvalen" standing.
const LabelCase labelCases[] = {
    {"BothValues",
     QVariantMap{
         {"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "145"}, {"CFBundleName", "Korvalen"}},
     "Version 2.1 (145)", "Korvalen"},
    {"NoBuildNumberKeepsTheVersionText",
     QVariantMap{{"CFBundleShortVersionString", "2.1"}, {"CFBundleName", "K"}}, "", "K"},
    {"NoVersionKeepsTheVersionText", QVariantMap{{"CFBundleVersion", "145"}, {"CFBundleName", "K"}}, "", "K"},
    {"NeitherValue", QVariantMap{{"CFBundleName", "K"}}, "", "K"},
    {"NumbersAreNotText", QVariantMap{{"CFBundleShortVersionString", 2.1}, {"CFBundleVersion", 145}}, "", ""},
    {"NoNameIsEmpty", QVariantMap{{"CFBundleShortVersionString", "2.1"}, {"CFBundleVersion", "145"}},
     "Version 2.1 (145)", ""},
    {"NoDictionaryLeavesBoth", std::nullopt, "", "Korvalen"},
};

class AboutLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(AboutLabels, FilledOnceFromTheInformationDictionary) {
    const LabelCase& c = GetParam();
    AboutKit kit;
    AboutViewController about(c.info, kit.pref, kit.usage);
    about.loadViewIfNeeded();
    EXPECT_EQ(about.versionLabel()->text(), c.version);
    EXPECT_EQ(about.appNameLabel()->text(), c.appName);
    // The labels must also be reachable by object name, and be the same objects the accessors
    // return.
    EXPECT_EQ(about.findChild<QLabel*>("versionLabel"), about.versionLabel());
    EXPECT_EQ(about.findChild<QLabel*>("appNameLabel"), about.appNameLabel());
}

// The case name becomes the end of the test's name, so each has to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Dictionaries, AboutLabels, ::testing::ValuesIn(labelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AboutWindow, TheBuildGivesVersionAndBuildNumber) {
    const QVariantMap info = BundleInfo::mainInfoDictionary();
    EXPECT_EQ(info.value("CFBundleName"), "Korvalen");
    // Three numbers are required here: "2.1.0" matches and "2.1" does not.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")
                    .match(info.value("CFBundleShortVersionString").toString())
                    .hasMatch());
    // Built from a checkout: the commit count.
    EXPECT_TRUE(QRegularExpression("^\\d+$").match(info.value("CFBundleVersion").toString()).hasMatch());
}

TEST(AboutWindow, EachShowingSendsAnEventWhileSharingOnly) {
    for (bool sharing : {true, false}) {
        // A fresh kit each round, so events from the sharing round cannot be counted in the other.
        AboutKit kit;
        kit.pref.setValue("isShareAnonymousUsageData", sharing);
        auto controller = kit.controller(BundleInfo::mainInfoDictionary());
        controller->showWindow();
        controller->close();
        // Shown again after a close, the same controller counts a second showing: two events with
        // sharing on, none with it off.
        controller->showWindow();
        const auto events = kit.usage.recordedEvents();
        ASSERT_EQ(events.size(), sharing ? 2u : 0u);
        for (const auto& event : events) {
            EXPECT_EQ(event.name, "Show Window");
            EXPECT_EQ(event.properties, (QVariantMap{{"Window", "About"}}));
        }
        controller->close();
    }
}

TEST(AboutWindow, OpensCentredAndMovesWhenItsBackgroundIsDragged) {
    AboutKit kit;
    auto controller = kit.controller(BundleInfo::mainInfoDictionary());
    controller->showWindow();
    QWidget* window = controller->window();
    // Position and size are read only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QPoint screenCentre = window->screen()->availableGeometry().center();
    // Centres are whole pixels, so an odd or even size may round the two apart by one.
    EXPECT_LE((window->geometry().center() - screenCentre).manhattanLength(), 1);

    auto* content = qobject_cast<AboutViewController*>(controller->contentViewController());
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(content->isMovableByWindowBackground());
    const QPoint before = window->pos();
    // From (8, 8) to (48, 28) is 40 right and 20 down. These points are relative to the content,
    // which has moved along by the time of the release, so the expected distance also shows that
    // the release adds no further move.
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseMove(content, QPoint(48, 28));
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(48, 28));
    EXPECT_EQ(window->pos() - before, QPoint(40, 20));
    controller->close();
}

TEST(AboutWindow, TheApplicationMenuOpensItThroughTheWindowManager) {
    AboutKit kit;
    kit.pref.setValue("isShareAnonymousUsageData", true);
    WindowManager windows(kit.usage, [] { return true; });
    // Captures the kit by reference; it is declared before `windows` and so outlives it.
    windows.registerStoryboard("About", [&] { return kit.controller(BundleInfo::mainInfoDictionary()); });
    QMenuBar bar;
    windows.populateMenuBar(&bar);
    auto* item = bar.findChild<QAction*>("aboutMenuItem");
    ASSERT_NE(item, nullptr);
    item->trigger();
    // The second trigger finds the window already open and must not count as another showing.
    item->trigger();
    ASSERT_NE(windows.aboutWindowController(), nullptr);
    EXPECT_TRUE(windows.aboutWindowController()->window()->isVisible());
    // The window reports its own showing; the opener adds nothing.
    EXPECT_EQ(kit.usage.recordedEvents().size(), 1u);
    windows.aboutWindowController()->close();
}

} // namespace
