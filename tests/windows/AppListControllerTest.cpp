/*
 * Tests the editing of the quit rules and the exclusions, from the click in the list to what the
 * rule engine then does. PreferencesKit stands in for the surroundings: its `choice` is the answer
 * the application chooser gives, its clock moves only when advanced, and its workspace records the
 * requests sent to applications. The parameterised tests run the same steps on both lists. The
 * editor tests follow a new rule to its quit request and an exclusion through its sheet, and the
 * cell tests change one rule through its minutes field and its action menu.
 */
#include "windows/AppListController.h"

#include "foundation/Timer.h"
#include "windows/ExcludedAppsController.h"
#include "windows/PreferencesKit.h"
#include "windows/QuitAppsCellView.h"
#include "windows/QuitAppsPrefController.h"
#include "windows/SettingsBinder.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Type = AppListController::AppListType;

InstalledApplication application(const QString& name, const QString& path, const QString& id = {}) {
    return {name, id, QUrl::fromLocalFile(path), {}};
}

// Members are built in the order they are declared: the kit, the environment taken from it, then
// the list that uses the environment. The test parameter picks which of the two lists is edited.
class AppListControllerTest : public ::testing::TestWithParam<Type> {
protected:
    AppListControllerTest()
        : env(kit.environment())
        , list(env, GetParam()) {
        // Shown because the tests ask isVisible() of the hint, which is false for a child of a
        // hidden window.
        list.show();
    }
    // Counts the stored entries, not the table's rows, so that a test can compare the two.
    int count() const {
        return int(GetParam() == Type::quitApp ? kit.apps.quitApps().size() : kit.apps.excludedApps().size());
    }
    // Sets the chooser's answer before pressing add, since the press is what asks for it. nullopt
    // plays a cancelled chooser.
    void choose(std::optional<InstalledApplication> chosen) {
        kit.choice = std::move(chosen);
        list.addRemove(AppListController::addSegment);
    }

    PreferencesKit kit;
    PreferencesEnvironment env;
    AppListController list;
};

TEST_P(AppListControllerTest, AddingTheSameApplicationTwiceKeepsOneRow) {
    EXPECT_TRUE(list.clickPlusLabel()->isVisible());
    choose(application("Text Editor", "/usr/bin/editor", "org.example.Editor.desktop"));
    EXPECT_EQ(kit.offeredCount, 5) << "the chooser offers the installed applications";
    choose(application("Text Editor", "/usr/bin/editor", "org.example.Editor.desktop"));
    // Both the stored list and the table must refuse the duplicate, so each is checked.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(list.tableView()->rowCount(), 1);
    EXPECT_FALSE(list.clickPlusLabel()->isVisible());
}

TEST_P(AppListControllerTest, CancellingTheChooserChangesNothing) {
    choose(std::nullopt);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(list.tableView()->rowCount(), 0);
    EXPECT_TRUE(list.clickPlusLabel()->isVisible());
}

TEST_P(AppListControllerTest, AnApplicationWithoutIdentifierIsAddedWithAnEmptyOne) {
    choose(application("Tool", "/usr/bin/tool"));
    ASSERT_EQ(count(), 1);
    const QString id = GetParam() == Type::quitApp ? kit.apps.quitApps().first()->appBundleIdentifier
                                                   : kit.apps.excludedApps().first()->appBundleIdentifier;
    EXPECT_EQ(id, "");
}

TEST_P(AppListControllerTest, RemovingTheLastRowShowsTheHintAndDisablesRemove) {
    choose(application("Music", "/usr/bin/music"));
    choose(application("Zoom", "/usr/bin/zoom"));
    EXPECT_FALSE(list.isSegmentEnabled(AppListController::removeSegment));
    // Two entries go in, so one is left after the first round and none after the second. Each
    // removal also drops the selection, which is why every round selects a row again before
    // removing.
    for (int left : {1, 0}) {
        list.tableView()->selectRow(0);
        EXPECT_TRUE(list.isSegmentEnabled(AppListController::removeSegment));
        list.addRemove(AppListController::removeSegment);
        EXPECT_EQ(count(), left);
        EXPECT_EQ(list.tableView()->rowCount(), left);
        EXPECT_FALSE(list.isSegmentEnabled(AppListController::removeSegment));
        EXPECT_EQ(list.clickPlusLabel()->isVisible(), left == 0);
    }
    EXPECT_EQ(list.shownNames(), QStringList());
    // Segment 7 is neither add nor remove and must do nothing.
    list.addRemove(7);
    EXPECT_EQ(count(), 0);
}

TEST_P(AppListControllerTest, RowsAreSortedByNameCaseSensitively) {
    for (const auto& [name, path] :
         {std::pair{"Zoom", "/usr/bin/zoom"}, std::pair{"alfred", "/usr/bin/alfred"},
          std::pair{"Alfred", "/opt/Alfred/alfred"}})
        choose(application(name, path));
    // Capitals sort before small letters by character code (A 65, Z 90, a 97), so "Zoom" comes
    // before "alfred".
    EXPECT_EQ(list.shownNames(), (QStringList{"Alfred", "Zoom", "alfred"}));
    // The selected row's entry is the one removed.
    list.tableView()->selectRow(1);
    // Shown row 1 is Zoom, which was added first. Taking the row number as the order of adding
    // would remove "alfred" instead and leave Alfred and Zoom.
    list.addRemove(AppListController::removeSegment);
    EXPECT_EQ(list.shownNames(), (QStringList{"Alfred", "alfred"}));
}

INSTANTIATE_TEST_SUITE_P(BothLists, AppListControllerTest, ::testing::Values(Type::quitApp, Type::excludeApp),
                         [](const auto& info) {
                             return info.param == Type::quitApp ? "QuitApps" : "ExcludedApps";
                         });

TEST(AppListEditorTest, NewRulesQuitAfterTenMinutesAlwaysAndTheEngineActsOnThem) {
    PreferencesKit kit;
    // The rule is added while the list is being observed, so that its wait begins without any
    // further step.
    kit.apps.startObserving();
    PreferencesEnvironment env = kit.environment();
    AppListController list(env, Type::quitApp);
    kit.choice = application("Text Editor", "/usr/bin/editor", "org.example.Editor.desktop");
    list.addRemove(AppListController::addSegment);
    ASSERT_EQ(kit.apps.quitApps().size(), 1);
    const QuitAppPtr rule = kit.apps.quitApps().first();
    EXPECT_EQ(rule->appQuitMinutes, 10);
    EXPECT_EQ(rule->appPowerStateForAction, PowerStateForAction::always);
    EXPECT_FALSE(rule->appIsRelaunch);
    EXPECT_EQ(rule->appAction, AppAction::quit);
    EXPECT_EQ(rule->appUrl, QUrl::fromLocalFile("/usr/bin/editor"));

    // The editor runs out of the front in the sim workspace: ten minutes later it is asked to quit.
    kit.clock.advance(10 * 60 - 1);
    EXPECT_TRUE(kit.workspace.sentRequests().isEmpty());
    kit.clock.advance(1);
    PreferencesKit::pump();
    ASSERT_EQ(kit.workspace.sentRequests().size(), 1);
    EXPECT_EQ(kit.workspace.sentRequests().first().request, SimWorkspace::Request::Terminate);
    EXPECT_EQ(kit.workspace.sentRequests().first().application->processIdentifier(), 1202);
    kit.apps.stopObserving();
}

TEST(AppListEditorTest, TheExcludedAppsSheetEditsTheExclusionsAndClosesWithDone) {
    PreferencesKit kit;
    kit.set("isQuitAllOpenApps", true);
    kit.set("isShareAnonymousUsageData", true);
    PreferencesViewController& window = kit.open();
    window.show();
    // Drops whatever opening the preferences window reported, so the single event counted below
    // belongs to the sheet.
    kit.usage.clearRecordedEvents();
    window.findChild<QuitAppsPrefController*>()->showExcludedApps();
    ASSERT_EQ(kit.usage.recordedEvents().size(), 1u);
    EXPECT_EQ(kit.usage.recordedEvents()[0].name, "Show Window");
    EXPECT_EQ(kit.usage.recordedEvents()[0].properties, (QVariantMap{{"Window", "Excluded Apps"}}));
    auto* sheet = window.findChild<QDialog*>("ExcludedAppsWindowController");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    auto* content = sheet->findChild<ExcludedAppsController*>();
    kit.choice = application("Music", "/usr/bin/music");
    content->appListController()->addRemove(AppListController::addSegment);
    EXPECT_EQ(kit.apps.excludedApps().size(), 1);
    // Both lists are edited by the same kind of controller, so this checks that the choice did not
    // land among the quit rules.
    EXPECT_TRUE(kit.apps.quitApps().isEmpty());
    content->closeExcludeAppsWithOk();
    EXPECT_FALSE(sheet->isVisible());
}

// The rule cell: what typing into its minutes field and choosing its action does to the rule.
class QuitAppsCellViewTest : public ::testing::Test {
protected:
    QuitAppsCellViewTest()
        : cell(kit.apps) {
        // Started first: starting loads the (here empty) stored list.
        kit.apps.startObserving();
        kit.apps.addQuitApp(std::make_shared<QuitApp>("Text Editor", QUrl::fromLocalFile("/usr/bin/editor"),
                                                      "org.example.Editor.desktop"));
        // A failed EXPECT does not end the constructor, so value(0) is used below: on an empty
        // list it gives a null rule where first() would not be allowed.
        EXPECT_EQ(kit.apps.quitApps().size(), 1);
        rule = kit.apps.quitApps().value(0);
        cell.fill(rule, QIcon(), [this] { ++kit.beeps; });
    }
    // Stops the observing before the members go, while the cell and the rule still exist.
    ~QuitAppsCellViewTest() override { kit.apps.stopObserving(); }

    // setText() does not apply the field's validator, so even "abc" gets as far as
    // changeMinutes(), which is called directly in place of the end of typing.
    void type(const QString& text) {
        cell.minutesTextField()->setText(text);
        cell.changeMinutes();
    }

    PreferencesKit kit;
    QuitAppsCellView cell;
    QuitAppPtr rule;
};

TEST_F(QuitAppsCellViewTest, MinutesTakeTheAbsoluteValueAndRefuseWhatNoTimerCanWaitFor) {
    struct Row {
        const char* name;
        QString text;
        qint64 minutes;
        bool invalid;
    };
    // The rows build on each other, as one rule goes through them all: a refused text leaves the
    // minutes of the row before. "-5" sets 5, which "" and "abc" keep, though only "abc" is marked
    // invalid. 35792 minutes are 2147520000 milliseconds, more than a signed 32-bit count holds
    // (2147483647). The overflow row is one above the largest qint64, and the most negative value
    // has no absolute value that fits. The closing "0" is valid and clears the mark.
    const std::vector<Row> rows = {
        {"negative", "-5", 5, false},
        {"empty", "", 5, false},
        {"letters", "abc", 5, true},
        {"plus sign", "+7", 7, false},
        {"spaces", " 12 ", 12, false},
        {"beyond a timer", "35792", 12, true},
        {"overflow", "9223372036854775808", 12, true},
        {"most negative", QString::number(std::numeric_limits<qint64>::min()), 12, true},
        {"zero", "0", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        type(row.text);
        EXPECT_EQ(rule->appQuitMinutes, row.minutes);
        EXPECT_EQ(cell.minutesTextField()->property(SettingsBinder::invalidProperty).toBool(), row.invalid);
    }
}

TEST_F(QuitAppsCellViewTest, TheSameMinutesAgainWriteNothingAndKeepThePendingTimer) {
    // Holding the old timer keeps it alive, so a new one cannot take its address and pass for it
    // in the comparisons below.
    const std::shared_ptr<Timer> pending = rule->timer;
    ASSERT_NE(pending, nullptr);
    type("10");
    EXPECT_EQ(rule->timer, pending);
    // A changed number has to replace the timer, since the old one was set for ten minutes.
    type("11");
    EXPECT_NE(rule->timer, pending);
    EXPECT_EQ(rule->appQuitMinutes, 11);
}

TEST_F(QuitAppsCellViewTest, ChoosingHideWhileTheTimerIsPendingMakesTheTimerHide) {
    EXPECT_EQ(cell.popUpButton()->currentIndex(), 0);
    EXPECT_EQ(cell.popUpButton()->count(), 3);
    cell.popUpButton()->setCurrentIndex(1);
    // The wait began before this choice, so the request sent at its end must follow the action the
    // rule holds by then.
    cell.changeValue();
    EXPECT_EQ(rule->appAction, AppAction::hide);
    kit.clock.advance(10 * 60);
    PreferencesKit::pump();
    ASSERT_EQ(kit.workspace.sentRequests().size(), 1);
    EXPECT_EQ(kit.workspace.sentRequests().first().request, SimWorkspace::Request::Hide);
}

TEST_F(QuitAppsCellViewTest, TheCellShowsTheRule) {
    EXPECT_EQ(cell.objectName(), QuitAppsCellView::identifier);
    EXPECT_EQ(cell.textField()->text(), "Text Editor");
    EXPECT_EQ(cell.minutesTextField()->text(), "10");
    ASSERT_NE(cell.minutesTextField()->validator(), nullptr);
    EXPECT_EQ(cell.quitApp(), rule);
    // Index -1 means no entry is selected; the rule's action must still be quit afterwards.
    cell.popUpButton()->setCurrentIndex(-1);
    cell.changeValue();
    EXPECT_EQ(rule->appAction, AppAction::quit);
}

} // namespace
