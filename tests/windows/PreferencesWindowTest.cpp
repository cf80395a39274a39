#include "history/HistoryManager.h"
#include "platform/linux/XdgAutostartLoginItemService.h"
#include "support/ManualAnimationDriver.h"
#include "windows/DaysOfWeek.h"
#include "windows/GeneralPrefController.h"
#include "windows/MenuBarPrefController.h"
#include "windows/NotificationsPrefController.h"
#include "windows/PreferencesKit.h"
#include "windows/QuitAppsPrefController.h"
#include "windows/SettingsBinder.h"
#include "windows/UpdatesPrefController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Readable test failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in the
// namespace of the Qt types, which these macros open when Qt is built with one. A size then prints
// as 500x500.
inline void PrintTo(const QSize& size, std::ostream* os) {
    *os << size.width() << "x" << size.height();
}
QT_END_NAMESPACE

namespace {

// The values double as tab indexes, from general = 0 to updates = 5, so their order must match the
// order of the tabs. The enum is unscoped to let a pane pass as the int that selectTabViewItem
// takes.
enum Pane { general, menuBar, notifications, savePower, quitApps, updates };

// GoogleTest builds a new fixture for each test, so settings, counters and messages in the kit do
// not leak from one test to the next. Within a test they add up across loop passes unless they are
// cleared.
class PreferencesWindowTest : public ::testing::Test {
protected:
    PreferencesViewController& shown(Pane pane = general) {
        PreferencesViewController& window = kit.open();
        window.show();
        window.selectTabViewItem(pane);
        PreferencesKit::pump();
        return window;
    }
    // Finds a pane's controller by its type. Like control(), it dereferences kit.window, so a
    // window must have been opened and not yet reset.
    template <typename T>
    T* pane() const {
        return kit.window->findChild<T*>();
    }
    // Searches the whole window, panes that are not selected included, and gives null when no
    // object has both the name and the type T. With the default T the result can be cast to
    // QAbstractButton, which spares the test from knowing the exact button class.
    template <typename T = QWidget>
    T* control(const QString& name) const {
        return kit.window->findChild<T*>(name);
    }

    PreferencesKit kit;
};

TEST_F(PreferencesWindowTest, FirstShowTakesTheSelectedPanesSizeElseFiveHundredSquare) {
    // With no panes there is no size to take, so the window falls back to 500 by 500 and has no
    // title.
    PreferencesViewController empty;
    empty.show();
    EXPECT_EQ(empty.size(), QSize(500, 500));
    EXPECT_EQ(empty.windowTitle(), "");

    PreferencesViewController& window = kit.open();
    window.show();
    QWidget* generalPane = window.tabViewItem(general);
    // Checked before value() is used, because a missing key would quietly give a default QSize and
    // the comparison below would test the wrong thing.
    ASSERT_TRUE(window.tabViewSizes().contains(generalPane));
    EXPECT_EQ(window.size(), window.windowSizeFor(window.tabViewSizes().value(generalPane)));
    EXPECT_EQ(window.windowTitle(), "General");
    // Nothing is clipped: the pane gets at least what its layout needs.
    EXPECT_GE(generalPane->height(), generalPane->minimumSizeHint().height());
}

TEST_F(PreferencesWindowTest, SwitchingTabsKeepsTheTopEdgeTitlesThePaneAndAnimatesToItsSize) {
    // Animations are moved by hand through this driver, so the test need not wait in real time. It
    // is in place before the window can start one.
    ManualAnimationDriver driver;
    PreferencesViewController& window = kit.open();
    window.show();
    window.move(120, 80);
    PreferencesKit::pump();
    // The top edge is read back and not taken to be 80, since the window system may have placed
    // the window elsewhere.
    const int top = window.pos().y();
    const QStringList titles = {"General",      "Menu Bar",  "Notifications",
                                "Power Saving", "Quit Apps", "Updates"};
    // The window starts on the general pane and no pane follows itself in this list, so each step
    // is a real switch.
    for (int i : {savePower, menuBar, general, updates, quitApps, notifications}) {
        SCOPED_TRACE(titles[i].toStdString());
        window.selectTabViewItem(i);
        // Title and tab index are checked before the driver runs, so they must change at once.
        // Size and top edge are checked after the animation has had its time.
        EXPECT_EQ(window.windowTitle(), titles[i]);
        EXPECT_EQ(window.tabBar()->currentIndex(), i);
        driver.run(300);
        const QSize expected = window.windowSizeFor(window.tabViewSizes().value(window.tabViewItem(i)));
        EXPECT_EQ(window.size(), expected);
        EXPECT_EQ(window.pos().y(), top);
    }
    // Power saving is short and menu bar tall: the switch between them changes the height.
    EXPECT_NE(window.tabViewSizes().value(window.tabViewItem(savePower)).height(),
              window.tabViewSizes().value(window.tabViewItem(menuBar)).height());
}

TEST_F(PreferencesWindowTest, ClickingATabSelectsItsPane) {
    PreferencesViewController& window = shown();
    // Goes the other way from the test above: the tab bar changes first and the window has to
    // follow.
    window.tabBar()->setCurrentIndex(updates);
    EXPECT_EQ(window.selectedTabViewItem(), window.tabViewItem(updates));
    EXPECT_EQ(window.windowTitle(), "Updates");
}

TEST_F(PreferencesWindowTest, GeneralPaneReadsLaunchAtLoginBackFromTheAutostartEntry) {
    QTemporaryDir autostart;
    XdgAutostartLoginItemService service(autostart.path(), "/usr/bin/korvalen");
    PreferencesEnvironment env = kit.environment();
    env.loginItem = &service;
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        ASSERT_TRUE(service.setEnabled(enabled));
        // The store is seeded with the opposite of the autostart entry. With the entry enabled the
        // store says false, so a true afterwards can only have come from reading the entry back.
        kit.set("isLaunchOnStartup", !enabled);
        // Instantiated directly, since kit.open() takes no environment and this window needs the
        // local login item service.
        kit.window = PreferencesStoryboard::instantiate(env);
        kit.window->show();
        PreferencesKit::pump();
        EXPECT_EQ(kit.defaults.boolForKey("isLaunchOnStartup"), enabled);
        EXPECT_EQ(kit.pref.isLaunchOnStartup(), enabled);
        EXPECT_EQ(control<QCheckBox>("isLaunchOnStartup")->isChecked(), enabled);
        // The environment holds a plain pointer to the local service, while the window belongs to
        // the fixture and would outlive it. Closing it here keeps the window from using a
        // destroyed service.
        kit.window.reset();
    }
}

TEST_F(PreferencesWindowTest, WithoutAccessibilityShowingThePanesTurnsTheirSettingsOffWithoutAPrompt) {
    struct Row {
        const char* name;
        Pane pane;
        const char* key;
    };
    // The key is also the object name of its check box, so one string serves for the store and for
    // the lookup.
    for (const Row& row : {Row{"assistant", general, "isShowAssistant"},
                           Row{"transparency", savePower, "isReduceTransparency"}}) {
        SCOPED_TRACE(row.name);
        for (bool trusted : {true, false}) {
            kit.accessibility.setTrusted(trusted);
            // The setting starts on in both passes. With permission it stays on and without it
            // showing the pane turns it off, so the expected value equals trusted.
            kit.set(row.key, true);
            shown(row.pane);
            EXPECT_EQ(kit.defaults.boolForKey(row.key), trusted);
            EXPECT_EQ(control<QCheckBox>(row.key)->isChecked(), trusted);
            kit.window.reset();
        }
    }
    // Merely looking at a pane must not bring up a system prompt, whatever the permission.
    EXPECT_EQ(kit.accessibility.prompts(), 0);
}

TEST_F(PreferencesWindowTest, TurningTheAssistantOnWithoutPermissionOpensThePermissionAlert) {
    // The order matters, because permissionAlerts counts across both passes: the trusted pass has
    // to leave it at 0, and the untrusted one then brings it to exactly 1.
    for (bool trusted : {true, false}) {
        kit.accessibility.setTrusted(trusted);
        kit.set("isShowAssistant", false);
        shown(general);
        QCheckBox* assistant = control<QCheckBox>("isShowAssistant");
        assistant->click();
        EXPECT_EQ(kit.permissionAlerts, trusted ? 0 : 1);
        assistant->click();
        EXPECT_EQ(kit.permissionAlerts, trusted ? 0 : 1) << "turning it off asks nothing";
        kit.window.reset();
    }
    EXPECT_EQ(kit.accessibility.prompts(), 0);
}

TEST_F(PreferencesWindowTest, TurningReduceTransparencyOnAsksTheSystemToPrompt) {
    shown(savePower);
    QCheckBox* reduce = control<QCheckBox>("isReduceTransparency");
    reduce->click();
    // The system prompt is counted here, unlike for the assistant, where the app shows its own
    // alert. The second click turns the setting off and must leave the count at 1.
    EXPECT_EQ(kit.accessibility.prompts(), 1);
    reduce->click();
    EXPECT_EQ(kit.accessibility.prompts(), 1);
}

TEST_F(PreferencesWindowTest, RadioButtonsWriteOnlyTheirOwnKey) {
    struct Row {
        const char* button;
        const char* key;
        bool value;
    };
    const QStringList radioKeys = {"isShowPercentageWhenLessOnBattery", "isShowPercentageWhenLessCharging",
                                   "isQuitAllOpenApps"};
    for (const Row& row : {Row{"whenPercentLessButtonOnBattery", "isShowPercentageWhenLessOnBattery", true},
                           Row{"alwaysButtonOnBattery", "isShowPercentageWhenLessOnBattery", false},
                           Row{"whenPercentLessButtonCharging", "isShowPercentageWhenLessCharging", true},
                           Row{"alwaysButtonCharging", "isShowPercentageWhenLessCharging", false},
                           Row{"quitAllApplications", "isQuitAllOpenApps", true},
                           Row{"onlySelectedApplications", "isQuitAllOpenApps", false}}) {
        SCOPED_TRACE(row.button);
        // All three keys are removed, so that a stored value found after the click must have been
        // written during this pass.
        for (const QString& key : radioKeys)
            kit.defaults.remove(key);
        // Starts the key at the opposite value, because clicking a radio button that is already
        // checked changes nothing. For alwaysButtonOnBattery the key is true beforehand and the
        // click must make it false.
        kit.defaults.set(row.key, !row.value);
        PreferencesKit::pump();
        shown(QString(row.key).startsWith("isQuit") ? quitApps : menuBar);
        control<QRadioButton>(row.button)->click();
        EXPECT_EQ(kit.defaults.boolForKey(row.key), row.value);
        for (const QString& key : radioKeys) {
            // The other two keys must still be absent. This also catches a pane that writes its
            // defaults back while it loads or while a neighbouring pair changes.
            if (key != row.key) {
                EXPECT_FALSE(kit.defaults.hasPersistentValue(key)) << key.toStdString();
            }
        }
        kit.window.reset();
    }
}

TEST_F(PreferencesWindowTest, RadioPairsShowTheSettingAndFollowChangesMadeElsewhere) {
    // Only the charging key is set, so the two pairs must show different choices: "always" on
    // battery and "when percent less" while charging. A mix-up of the pairs would show here.
    kit.set("isShowPercentageWhenLessCharging", true);
    shown(menuBar);
    auto* menu = pane<MenuBarPrefController>();
    EXPECT_TRUE(menu->alwaysButtonOnBattery()->isChecked());
    EXPECT_TRUE(menu->whenPercentLessButtonCharging()->isChecked());
    kit.set("isShowPercentageWhenLessOnBattery", true);
    EXPECT_TRUE(menu->whenPercentLessButtonOnBattery()->isChecked());
    // The quit-apps pane is not the selected one, yet its radio button must follow as well.
    kit.set("isQuitAllOpenApps", true);
    EXPECT_TRUE(control<QRadioButton>("quitAllApplications")->isChecked());
    EXPECT_EQ(menu->whenPercentLessButtonOnBattery()->text(), "When percent less than 20%");
}

TEST_F(PreferencesWindowTest, FontLabelShowsTheStoredFontAndFallsBackToTheSystemFontAtTwelve) {
    QString installed;
    for (const QString& family : QFontDatabase::families()) {
        // Qt adds the foundry in square brackets when several foundries offer a family. Such names
        // are passed over so that the plain name can be compared with the label.
        if (!family.contains('[')) {
            installed = family;
            break;
        }
    }
    ASSERT_FALSE(installed.isEmpty());
    const QString system = MenuBarPrefController::systemFont().family();
    struct Row {
        const char* name;
        QString font;
        double size;
        QString label;
    };
    // The label has one decimal. 10.25 lies exactly between two results and comes out as 10.2.
    // When the family is unknown or empty the stored size is dropped along with it, so 14 turns
    // into 12.0.
    for (const Row& row : {Row{"installed", installed, 14, "Font: " + installed + " 14.0"},
                           Row{"fraction", installed, 10.25, "Font: " + installed + " 10.2"},
                           Row{"unknown", "No Such Font 9000", 14, "Font: " + system + " 12.0"},
                           Row{"empty", "", 14, "Font: " + system + " 12.0"}}) {
        SCOPED_TRACE(row.name);
        kit.set("menuBarFontName", row.font);
        kit.set("menuBarFontSize", row.size);
        shown(menuBar);
        EXPECT_EQ(control<QLabel>("currentFontTextField")->text(), row.label);
        // The stored keys stay until the user picks a font.
        EXPECT_EQ(kit.defaults.stringForKey("menuBarFontName"), row.font);
        kit.window.reset();
    }
}

TEST_F(PreferencesWindowTest, ResettingOrPickingAFontStoresItsNameAndSize) {
    // Starts from a font that cannot be found. The label already shows the fallback then, so the
    // reset is proved by the store, where the unknown name and the 20 must be replaced.
    kit.set("menuBarFontName", "No Such Font");
    kit.set("menuBarFontSize", 20.0);
    shown(menuBar);
    auto* menu = pane<MenuBarPrefController>();
    control<QWidget>("resetFontToDefault")->setFocus();
    qobject_cast<QAbstractButton*>(control("resetFontToDefault"))->click();
    EXPECT_EQ(kit.defaults.stringForKey("menuBarFontName"), MenuBarPrefController::systemFont().family());
    EXPECT_DOUBLE_EQ(kit.defaults.doubleForKey("menuBarFontSize"), 12.0);
    EXPECT_TRUE(menu->currentFontTextField()->text().endsWith(" 12.0"));

    QFont picked(QFontDatabase::families().value(0));
    picked.setPointSizeF(16);
    // Called directly in place of the font panel, which would pass on the user's choice.
    menu->fontDidChange(picked);
    EXPECT_EQ(kit.defaults.stringForKey("menuBarFontName"), picked.family());
    EXPECT_DOUBLE_EQ(kit.defaults.doubleForKey("menuBarFontSize"), 16.0);
    EXPECT_EQ(menu->currentFontTextField()->text(), "Font: " + picked.family() + " 16.0");
    // The store is checked right after the call, the manager's own copy only once the event loop
    // has run.
    PreferencesKit::pump();
    EXPECT_FLOAT_EQ(kit.pref.menuBarFontSize(), 16.0f);
}

// Every setting of the store has a control in the panes (named by its key, or by the outlet that
// shows it) that writes the key and follows a change made elsewhere.
TEST_F(PreferencesWindowTest, EveryControlWritesItsKeyAndFollowsChangesMadeElsewhere) {
    // Maps a key to the object name of its control where the two differ. outlets.value(key, key)
    // falls back to the key itself, so chargeLevelReach is looked up under its own name while
    // quitAfterMinutes leads to minutesTextField.
    const QHash<QString, QString> outlets = {
        {"batteryTemperatureMoreThanValue", "batTempMoreThanValue"},
        {"batteryTemperatureLessThanValue", "batTempLessThanValue"},
        {"quitAfterMinutes", "minutesTextField"},
        {"isShowPercentageWhenLessOnBattery", "whenPercentLessButtonOnBattery"},
        {"isShowPercentageWhenLessCharging", "whenPercentLessButtonCharging"},
        {"isQuitAllOpenApps", "quitAllApplications"},
    };
    // The font is chosen through the font panel (tested above).
    const QStringList throughFontPanel = {"menuBarFontName", "menuBarFontSize"};
    shown(general);
    for (int i = 0; i < kit.window->count(); ++i)
        kit.window->selectTabViewItem(i);
    // Granted before any box is clicked, since turning on the assistant without permission opens
    // an alert.
    kit.accessibility.setTrusted(true);
    int checked = 0;
    for (const QString& key : PreferencesManager::observedKeys()) {
        if (throughFontPanel.contains(key))
            continue;
        SCOPED_TRACE(key.toStdString());
        QWidget* widget = kit.window->findChild<QWidget*>(outlets.value(key, key));
        ASSERT_NE(widget, nullptr);
        // A control may sit in a window of its own below the main one, so its own top-level window
        // is shown.
        widget->window()->show();
        // Enabled, as a user would find it once its master switch is on.
        for (QWidget* w = widget; w; w = w->parentWidget())
            w->setEnabled(true);
        // A click can only turn a radio button on, so the key is set to false first and switched
        // off again through the store.
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            kit.set(key, false);
            EXPECT_FALSE(radio->isChecked());
            radio->click();
            EXPECT_TRUE(kit.defaults.boolForKey(key));
            kit.set(key, false);
            EXPECT_FALSE(radio->isChecked());
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // The default may be on or off, so the click is checked against the value found and
            // the store then puts that value back.
            const bool before = kit.defaults.boolForKey(key);
            EXPECT_EQ(box->isChecked(), before);
            box->click();
            EXPECT_EQ(kit.defaults.boolForKey(key), !before);
            PreferencesKit::pump();
            kit.set(key, before);
            EXPECT_EQ(box->isChecked(), before);
        } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
            // QSlider clamps to its range, so 37 and 55 have to lie within the range of each
            // slider that is checked.
            slider->setValue(37);
            EXPECT_DOUBLE_EQ(kit.defaults.doubleForKey(key), 37.0);
            kit.set(key, 55.0);
            EXPECT_EQ(slider->value(), 55);
        } else if (auto* popUp = qobject_cast<QComboBox*>(widget)) {
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user, so it is emitted by hand. The popup needs at least five entries for index 4.
            popUp->setCurrentIndex(4);
            emit popUp->activated(4);
            EXPECT_EQ(kit.defaults.integerForKey(key), 4);
            kit.set(key, qint64(2));
            EXPECT_EQ(popUp->currentIndex(), 2);
        } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            // setText does not emit editingFinished either; emitting it stands for pressing Return
            // or leaving the field.
            field->setText("33");
            emit field->editingFinished();
            EXPECT_EQ(kit.defaults.integerForKey(key), 33);
            kit.set(key, qint64(21));
            EXPECT_EQ(field->text(), "21");
        } else {
            // Reports a control of another kind without ending the loop, so the remaining keys are
            // still checked.
            ADD_FAILURE() << "no control kind for " << key.toStdString();
        }
        ++checked;
    }
    // The two font keys are skipped above. The count also fails when observedKeys() leaves out a
    // setting, which the loop alone would not notice.
    EXPECT_EQ(checked, PreferencesManager::settingCount - 2);
}

TEST_F(PreferencesWindowTest, LabelsShowTheirSettingThroughTheRegisteredTransformers) {
    // The store holds doubles, but the text shows whole numbers: 15.0 reads as 15%. A value such
    // as 90.5 has no whole form and leaves the text empty instead of being rounded.
    kit.set("batteryLessThanPercent", 15.0);
    kit.set("remindForEachDrop", 5.0);
    shown(notifications);
    EXPECT_EQ(control<QCheckBox>("isShowBatteryCapacityLessThan")->text(),
              "When battery capacity less than 15%");
    EXPECT_EQ(control<QCheckBox>("isRemindMeForEachDrop")->text(), "Remind me for each 5% drop");
    kit.set("chargeLevelReach", 90.0);
    EXPECT_EQ(control<QCheckBox>("isShowChangeLevelReach")->text(), "When charge level reach 90%");
    kit.set("chargeLevelReach", 90.5);
    EXPECT_EQ(control<QCheckBox>("isShowChangeLevelReach")->text(), "") << "no whole number, no text";
}

TEST_F(PreferencesWindowTest, IntegerFieldsRefuseWhatTheyCannotStore) {
    struct Row {
        const char* name;
        const char* field;
        const char* key;
        QString text;
        // Without a value the input must be refused: the 10 stored beforehand stays and the field
        // is marked invalid.
        std::optional<qint64> stored;
    };
    // The limit for minutes follows from a timer that counts milliseconds in a signed 32-bit int,
    // at most 2,147,483,647. 35791 minutes are 2,147,460,000 ms and fit, while 35792 are
    // 2,147,520,000 and do not. Temperatures may be negative but must fit a qint64, which
    // 9223372036854775808 exceeds by one.
    const std::vector<Row> rows = {
        {"minutes", "minutesTextField", "quitAfterMinutes", "25", 25},
        {"zero minutes act at once", "minutesTextField", "quitAfterMinutes", "0", 0},
        {"signed", "minutesTextField", "quitAfterMinutes", "+7", 7},
        {"negative minutes", "minutesTextField", "quitAfterMinutes", "-5", std::nullopt},
        {"beyond a timer", "minutesTextField", "quitAfterMinutes", "35792", std::nullopt},
        {"largest", "minutesTextField", "quitAfterMinutes", "35791", 35791},
        {"overflow", "minutesTextField", "quitAfterMinutes", "99999999999999999999", std::nullopt},
        {"no number", "minutesTextField", "quitAfterMinutes", "", std::nullopt},
        {"temperature", "batTempMoreThanValue", "batteryTemperatureMoreThanValue", "50", 50},
        {"below zero", "batTempLessThanValue", "batteryTemperatureLessThanValue", "-10", -10},
        {"hot overflow", "batTempMoreThanValue", "batteryTemperatureMoreThanValue", "9223372036854775808",
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No row expects 10 to be stored, so finding it afterwards means that nothing was written.
        kit.set(row.key, qint64(10));
        shown(QString(row.field).startsWith("bat") ? notifications : quitApps);
        auto* field = control<QLineEdit>(row.field);
        // Takes away the filter on keystrokes, so the text meets the check made when editing ends.
        field->setValidator(nullptr);
        field->setText(row.text);
        emit field->editingFinished();
        PreferencesKit::pump();
        EXPECT_EQ(kit.defaults.integerForKey(row.key), row.stored.value_or(10));
        EXPECT_EQ(field->property(SettingsBinder::invalidProperty).toBool(), !row.stored.has_value());
        kit.window.reset();
    }
}

TEST_F(PreferencesWindowTest, NewQuitAllMinutesRescheduleThePendingTimers) {
    kit.set("isQuitAllOpenApps", true);
    kit.set("isQuitAllOpenAppsWhenOnBattery", false);
    kit.apps.startObserving();
    PreferencesKit::pump();
    // Both conditions must hold before the clock moves. With no timer running or no app to quit,
    // the silence after ten minutes would prove nothing.
    ASSERT_TRUE(kit.apps.isQuitAppRunning());
    ASSERT_FALSE(kit.apps.appsForQuitList().isEmpty());
    shown(quitApps);
    auto* field = control<QLineEdit>("minutesTextField");
    field->setText("20");
    emit field->editingFinished();
    PreferencesKit::pump();
    // The clock has not moved since the timers started, so this brings it to 600 seconds, when the
    // old delay would have run out. The next step reaches 1200 seconds, the new twenty minutes.
    kit.clock.advance(10 * 60);
    PreferencesKit::pump();
    EXPECT_TRUE(kit.workspace.sentRequests().isEmpty()) << "the old ten minutes no longer apply";
    kit.clock.advance(10 * 60);
    PreferencesKit::pump();
    EXPECT_FALSE(kit.workspace.sentRequests().isEmpty());
    kit.apps.stopObserving();
}

TEST_F(PreferencesWindowTest, IntegerFieldsBeepOnARefusedKeystroke) {
    kit.set("isQuitAllOpenApps", true);
    shown(quitApps);
    auto* field = control<QLineEdit>("minutesTextField");
    field->setFocus();
    // Selects the old number so that typing replaces it. The 4 and the 2 are accepted and the
    // letter between them is refused, which leaves 42 and one beep.
    field->selectAll();
    QTest::keyClicks(field, "4a2");
    EXPECT_EQ(field->text(), "42");
    EXPECT_EQ(kit.beeps, 1);
}

TEST_F(PreferencesWindowTest, EachPaneSendsItsUsageEventOnlyWhileSharingIsOn) {
    // The section names sent are not the tab titles: "Power Saving" reports as "SavePower". They
    // stand in tab order, the order in which the loop visits the panes.
    const QStringList sections = {"General", "MenuBar", "Notifications", "SavePower", "QuitApps", "Updates"};
    for (bool sharing : {false, true}) {
        SCOPED_TRACE(sharing);
        kit.set("isShareAnonymousUsageData", sharing);
        // Drops events recorded earlier, so the list below belongs to this pass alone.
        kit.usage.clearRecordedEvents();
        PreferencesViewController& window = shown(general);
        // Starts at 1 because shown() has already selected the general pane. The whole list is
        // compared, so an event sent twice fails as well as a missing one.
        for (int i = 1; i < window.count(); ++i)
            window.selectTabViewItem(i);
        QStringList sent;
        for (const auto& event : kit.usage.recordedEvents()) {
            EXPECT_EQ(event.name, "Preferences Window");
            EXPECT_EQ(event.properties.size(), 1);
            sent << event.properties.value("Section").toString();
        }
        EXPECT_EQ(sent, sharing ? sections : QStringList());
        kit.window.reset();
    }
}

TEST_F(PreferencesWindowTest, DaysOfWeekAreSevenSundayFirstAndMatchTheirRawValueExactly) {
    EXPECT_EQ(daysOfWeekFromRawValue("Monday"), DaysOfWeek::monday);
    // The match is case-sensitive, and a name that does not match gives no value instead of a
    // default day.
    EXPECT_EQ(daysOfWeekFromRawValue("monday"), std::nullopt);
    EXPECT_EQ(daysOfWeekFromRawValue("Saturday"), DaysOfWeek::saturday);
    shown(general);
    const QStringList days = pane<GeneralPrefController>()->daysOfWeek();
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.first(), "Sunday");
    EXPECT_EQ(days.last(), "Saturday");
    // Sunday is first in the list, yet with no setting stored by this test the popup stands on the
    // second entry, Monday.
    EXPECT_EQ(control<QComboBox>("firstDayOfWeekIndex")->currentText(), "Monday");
}

TEST_F(PreferencesWindowTest, NotificationSettingsButtonOpensTheDesktopsSettingsOrSaysItCannot) {
    shown(notifications);
    qobject_cast<QAbstractButton*>(control("showSystemPreferences"))->click();
    EXPECT_EQ(kit.settings.notificationSettingsOpened(), 1);
    EXPECT_TRUE(kit.messages.empty());
    kit.window.reset();

    PreferencesEnvironment env = kit.environment();
    // A null systemSettings stands for a desktop whose settings cannot be opened. The pane has to
    // cope with it and tell the user in one message.
    env.systemSettings = nullptr;
    kit.window = PreferencesStoryboard::instantiate(env);
    kit.window->findChild<NotificationsPrefController*>()->showSystemPreferences();
    ASSERT_EQ(kit.messages.size(), 1u);
}

TEST_F(PreferencesWindowTest, UpdatesManagedByTheSystemShowTheSettingsDisabledAndExplainTheCheck) {
    kit.updater.setManagedBySystem(true);
    // The two settings differ on purpose, so check boxes wired to each other's setting would be
    // noticed.
    kit.updater.setAutomaticallyChecksForUpdates(true);
    kit.updater.setAutomaticallyDownloadsUpdates(false);
    shown(updates);
    auto* updatesPane = pane<UpdatesPrefController>();
    EXPECT_TRUE(updatesPane->checkForUpdatesAutomaticallyButton()->isChecked());
    EXPECT_FALSE(updatesPane->downloadUpdatesInBackgroundButton()->isChecked());
    EXPECT_FALSE(updatesPane->checkForUpdatesAutomaticallyButton()->isEnabled());
    EXPECT_FALSE(updatesPane->downloadUpdatesInBackgroundButton()->isEnabled());
    ASSERT_NE(control<QLabel>("managedBySystemNote"), nullptr);
    // The button still works when the system manages updates, but it explains this in a message
    // and runs no check.
    qobject_cast<QAbstractButton*>(control("checkForUpdates"))->click();
    ASSERT_EQ(kit.messages.size(), 1u);
    EXPECT_EQ(kit.messages[0].text, "Updates are managed by the system.");
    EXPECT_EQ(kit.updater.checksRun(), 0);
}

TEST_F(PreferencesWindowTest, AnUpdaterOfItsOwnChecksAndTakesBothSettings) {
    shown(updates);
    auto* updatesPane = pane<UpdatesPrefController>();
    // A click toggles, so the expectations rely on both settings starting off. The download box is
    // clicked while automatic checks are still off and must take effect even then.
    updatesPane->downloadUpdatesInBackgroundButton()->click();
    updatesPane->checkForUpdatesAutomaticallyButton()->click();
    EXPECT_TRUE(kit.updater.automaticallyDownloadsUpdates());
    EXPECT_TRUE(kit.updater.automaticallyChecksForUpdates());
    qobject_cast<QAbstractButton*>(control("checkForUpdates"))->click();
    EXPECT_EQ(kit.updater.checksRun(), 1);
    EXPECT_TRUE(kit.messages.empty());
}

TEST_F(PreferencesWindowTest, TheBatteryReportIsOfferedUnderItsNameAndWrittenWhereTheUserChose) {
    QTemporaryDir dir;
    shown(updates);
    auto* updatesPane = pane<UpdatesPrefController>();
    auto* generate = qobject_cast<QAbstractButton*>(control("generateBatteryReport"));

    // No path stands for a cancelled save dialog. The name is still proposed, but no file may
    // appear.
    kit.savePath = std::nullopt;
    generate->click();
    EXPECT_EQ(kit.proposedNames, QStringList{"BatteryReport.txt"});
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "cancel writes nothing";

    kit.savePath = dir.filePath("report.txt");
    generate->click();
    QFile file(*kit.savePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Compares the file with a report generated afresh, so nothing that feeds the report may
    // change between the click and this line.
    EXPECT_EQ(text, updatesPane->batteryReportText());
    // With no battery data the info and raw sections still appear, each holding a placeholder.
    EXPECT_TRUE(text.startsWith("[info begin]\n<Empty>\n[info end]\n[raw begin]\n<Empty>\n[raw end]"));
    EXPECT_TRUE(text.endsWith("\n[parsed end]"));
    EXPECT_TRUE(kit.messages.empty());
}

TEST_F(PreferencesWindowTest, AReportThatCannotBeWrittenIsToldWithTheReason) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("read-only");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // The superuser writes into any folder; no one creates files in procfs.
    QFile probe(folder + "/probe");
    // Tries the folder before relying on it: under the superuser the removed write permission has
    // no effect, and the test then turns to /proc.
    const bool folderRefuses = !probe.open(QIODevice::WriteOnly);
    probe.remove();
    kit.savePath = (folderRefuses ? folder : QStringLiteral("/proc")) + "/BatteryReport.txt";
    shown(updates);
    qobject_cast<QAbstractButton*>(control("generateBatteryReport"))->click();
    ASSERT_EQ(kit.messages.size(), 1u);
    EXPECT_EQ(kit.messages[0].kind, PreferencesEnvironment::MessageKind::Warning);
    EXPECT_EQ(kit.messages[0].text, "The battery report could not be saved.");
    // The detail text depends on the system, so the test only asks that a reason is given.
    EXPECT_FALSE(kit.messages[0].detail.isEmpty());
    EXPECT_FALSE(QFile::exists(*kit.savePath));
    // Gives write permission back before the temporary directory is removed at the end of the
    // test.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(PreferencesWindowTest, ClearButtonsClearTheHistoryStoreOnTheDatabaseQueue) {
    QTemporaryDir dir;
    HistoryManager history(kit.queues, kit.clock, kit.defaults, kit.center, kit.usage, kit.pref, nullptr,
                           dir.path());
    history.start();
    // An empty block run synchronously on the database queue waits for the work queued before it,
    // here what start() has set going.
    kit.queues.databaseSync([] {});
    QStringList posted;
    // The observers are added after the start has settled, so the list holds what the clear
    // buttons cause. They capture the local list by reference and have to be removed before it
    // goes.
    for (const char* name : {"historyLoggingDataDidUpdate", "batteryUsageLoggingDataDidUpdate"})
        kit.center.addObserver(this, name, [&posted, name](const Notification&) { posted << name; });
    PreferencesEnvironment env = kit.environment();
    env.history = [&history] { return &history; };
    kit.window = PreferencesStoryboard::instantiate(env);
    kit.window->show();
    for (const char* button : {"clearHistoryLoggingData", "clearBatteryUsageData"}) {
        qobject_cast<QAbstractButton*>(control(button))->click();
        // Wait for the queue first, then pump: the clearing runs on the database queue and its
        // notification arrives through the event loop. Pumped first, the loop might have nothing
        // to deliver yet.
        kit.queues.databaseSync([] {});
        PreferencesKit::pump();
    }
    EXPECT_EQ(posted, (QStringList{"historyLoggingDataDidUpdate", "batteryUsageLoggingDataDidUpdate"}));
    // The order of the ending matters. The observers refer to the local list and the window's
    // environment to the local history, so both go first, and the queue is then emptied before the
    // history itself is destroyed.
    kit.center.removeObserver(this);
    kit.window.reset();
    kit.queues.databaseSync([] {});
}

} // namespace
