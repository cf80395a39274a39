/*
 * Runs the status bar manager together with its preferences and checks what the user would see:
 * title, icon frame, tooltip, menus and the flight mode item. A test usually writes settings,
 * calls startAll(), alters the fixture's reading and calls deliver() to push it through the
 * preferences to the manager and its item. Animation and processor sampling move only as the test
 * advances the fixture's clock, so no test waits in real time. Icons are checked by looking up
 * which frame of the manager's image sets the item shows.
 */
#include "StatusBarFixture.h"
#include "app/SystemInformation.h"
#include "statusbar/UnavailableCommandAlert.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <limits>

namespace {

class StatusBarManagerTest : public StatusBarFixture {
protected:
    // Starts the manager before the preferences begin observing. Once both calls return, the first
    // reading has been shown, so tests can look at the battery item without calling deliver().
    void startAll() {
        manager->start();
        preferences->startObserving();
    }
};

TEST_F(StatusBarManagerTest, ShowsTitleAndTemplateIconOnBattery) {
    set("isShowTemperatureOnBattery", true);
    set("isShowWattageOnBattery", true);
    reading.temperature = 33.26;
    reading.power = 7.46;
    reading.percent = 85.4;
    startAll();
    ASSERT_NE(batteryItem(), nullptr);
    EXPECT_EQ(batteryItem()->title(), QString::fromUtf8("33.3℃ 7.5W 85% "));
    // The frame is the charge scaled to 16 steps and rounded: 85.4% gives 13.66, so frame 14.
    // Frame numbers count from 1, while the image sets are indexed from 0.
    EXPECT_EQ(frameOf(batteryItem()->image(), manager->images()), 14);
    EXPECT_TRUE(batteryItem()->image().isTemplate);
    // The alternate image comes from a separate set but must stay on the same frame as the normal
    // one.
    EXPECT_EQ(frameOf(batteryItem()->alternateImage(), manager->alternateImages()), 14);
}

TEST_F(StatusBarManagerTest, NoIconNoTrailingSpace) {
    set("isShowIconOnBattery", false);
    startAll();
    EXPECT_TRUE(batteryItem()->image().isNull());
    // The title ends in a space only when an icon is shown beside it. Compare "80%" here with "79%
    // " in the tests that keep the icon.
    EXPECT_EQ(batteryItem()->title(), "80%");
}

TEST_F(StatusBarManagerTest, UnknownFontFallsBackToSystemFontAtTwelve) {
    set("menuBarFontName", "No Such Font Family 123");
    set("menuBarFontSize", 20.0);
    startAll();
    // An unknown family also discards the chosen size: 20 is ignored and 12 is used. The size of
    // 20 comes back below, once the family can be found, so this test needs DejaVu Sans to be
    // installed.
    EXPECT_EQ(batteryItem()->font().pointSizeF(), 12.0);
    change("menuBarFontName", "DejaVu Sans");
    EXPECT_EQ(batteryItem()->font().family(), "DejaVu Sans");
    EXPECT_EQ(batteryItem()->font().pointSizeF(), 20.0);
}

TEST_F(StatusBarManagerTest, ItemFollowsTheShowStatusSettingOfEachState) {
    int shown = 0;
    hooks.showMainWindow = [&] { ++shown; };
    // The hooks have to be in place before startAll(), because the main window is expected to open
    // during the start itself.
    manager->setApplicationHooks(hooks);
    set("isShowBatteryStatusOnBattery", false);
    startAll();
    EXPECT_EQ(batteryItem(), nullptr);
    EXPECT_EQ(manager->statusBarMenu(), nullptr);
    // Never shown, so nothing to remove: the policy is left as start-up made it, but the main
    // window opens so that the application can be reached.
    EXPECT_FALSE(isRegular());
    EXPECT_EQ(shown, 1);
    deliver();
    EXPECT_EQ(shown, 1) << "once, not on every reading";

    // Each power state has its own show setting. Only the battery one was turned off, so the item
    // appears as soon as charging begins.
    charging(50);
    deliver();
    ASSERT_NE(batteryItem(), nullptr);
    ASSERT_NE(manager->statusBarMenu(), nullptr);

    // Puts the policy back to a known value, so that the check for a regular application below can
    // only pass if removing the item changed it.
    application.setActivationPolicy(ApplicationService::ActivationPolicy::Accessory);
    onBattery(49);
    deliver();
    EXPECT_EQ(batteryItem(), nullptr);
    EXPECT_TRUE(isRegular());
    // Removing an item that was on show opens the window again, which makes two openings: one at
    // the start and one here.
    EXPECT_EQ(shown, 2);

    charging(50);
    deliver();
    ASSERT_NE(batteryItem(), nullptr);
    // One creation for each of the two charging phases; the phases on battery create none.
    EXPECT_EQ(bar.createdCount(), 2);
}

TEST_F(StatusBarManagerTest, HidingTheItemByASettingShowsTheApplication) {
    startAll();
    // The QPointer becomes null when the menu is destroyed, which lets the test see the deletion
    // without owning the menu.
    QPointer<StatusBarMenu> menu = manager->statusBarMenu();
    change("isShowBatteryStatusOnBattery", false);
    EXPECT_EQ(batteryItem(), nullptr);
    EXPECT_TRUE(isRegular());
    // The menu is released through a deferred delete. No event loop runs here, so the pending
    // deletion has to be flushed by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    change("isShowBatteryStatusOnBattery", true);
    EXPECT_NE(batteryItem(), nullptr);
    EXPECT_NE(manager->statusBarMenu(), nullptr);
}

// The charge is scaled to 16 frames, or 10 when vertical, then rounded and raised to at least 1:
// 3% gives 0.48 and still frame 1, and 46.875% gives 7.5 and frame 8. There is no upper limit
// here, so 104% gives 16.64 and frame 17. NaN and infinity have no frame.
TEST_F(StatusBarManagerTest, FrameTable) {
    struct Row {
        double percent;
        bool vertical;
        std::optional<int> frame;
    } rows[] = {{3, false, 1},
                {0, false, 1},
                {100, false, 16},
                {100, true, 10},
                {46.875, false, 8},
                {62.5, false, 10},
                {104, false, 17},
                {std::numeric_limits<double>::quiet_NaN(), false, std::nullopt},
                {std::numeric_limits<double>::infinity(), true, std::nullopt}};
    for (const Row& r : rows)
        EXPECT_EQ(StatusBarManager::frameNumber(r.percent, r.vertical), r.frame) << r.percent;
}

TEST_F(StatusBarManagerTest, ChargeAboveFullShowsTheLastFrameAndReportsIt) {
    set("isShareAnonymousUsageData", true);
    // 104% asks for frame 17, which is index 16 in a set whose last index is 15. The lookup falls
    // back to the last image and reports the index it was asked for.
    reading.percent = 104;
    startAll();
    EXPECT_EQ(frameOf(batteryItem()->image(), manager->images()), 16);
    const auto errors = events("Error");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().properties.value("Error").toString(), "10");
    EXPECT_EQ(errors.front().properties.value("Message").toString(), "index: 16 > count 16");
}

TEST_F(StatusBarManagerTest, ImageAtIndexClampsAndReportsOnlyWhileSharing) {
    const StatusBarManager::ImageSet empty;
    // An empty set has no image to fall back to, so the result is empty. Sharing is still off at
    // this point, so nothing is reported either.
    EXPECT_FALSE(manager->imageAtIndex(0, empty).has_value());
    EXPECT_TRUE(events("Error").empty());

    set("isShareAnonymousUsageData", true);
    startAll();
    EXPECT_FALSE(manager->imageAtIndex(0, empty).has_value());
    // A negative index is clamped to the first image. It still counts as an error, hence the
    // second message below.
    EXPECT_TRUE(sameImage(*manager->imageAtIndex(-3, manager->images()), manager->images()[0]));
    const auto errors = events("Error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].properties.value("Message").toString(), "images.count == 0");
    EXPECT_EQ(errors[1].properties.value("Message").toString(), "index < 0: -3");
}

TEST_F(StatusBarManagerTest, NonFiniteChargeKeepsTheLastFrameAndHasNoRate) {
    set("isShowDischargeRateOnBattery", true);
    startAll();
    // 80% of 16 is 12.8, which rounds to 13. The NaN reading below has no frame of its own, so
    // this number is kept while the title turns to dashes.
    EXPECT_EQ(manager->currentImageNum(), 13);
    reading.percent = std::numeric_limits<double>::quiet_NaN();
    deliver();
    EXPECT_EQ(manager->currentImageNum(), 13);
    EXPECT_FALSE(preferences->currentRate().has_value());
    EXPECT_EQ(batteryItem()->title(), "---%/h ---% ");
}

// The warning level is inclusive: 20% turns the icon red and 20.5% does not. With the warning
// setting off, 20% keeps the plain template icon.
TEST_F(StatusBarManagerTest, WarningSetAtTheWarningLevel) {
    struct Row {
        bool warn;
        double percent;
        bool red;
    } rows[] = {{true, 20, true}, {true, 20.5, false}, {false, 20, false}};
    for (const Row& r : rows) {
        set("isIconWarnOnBattery", r.warn);
        onBattery(r.percent);
        // Stopping first makes each row begin with a fresh start under its own setting instead of
        // inheriting the icon of the row before.
        manager->stop();
        startAll();
        preferences->formatReadings();
        manager->generateModificationFunctions();
        const StatusItem::Image& shown = batteryItem()->image();
        EXPECT_EQ(shown.isTemplate, !r.red) << r.percent;
        if (r.red) {
            // 20% of 16 is 3.2, so the warning icon is frame 3 of its own set.
            EXPECT_EQ(frameOf(shown, manager->warnImages()), 3);
            EXPECT_EQ(shown.image.pixelColor(4, 6), QColor(252, 97, 103));
        }
    }
}

TEST_F(StatusBarManagerTest, ColouredChargingAndChargedSets) {
    startAll();
    EXPECT_FALSE(manager->chargingImages()[0]->isTemplate);
    EXPECT_EQ(manager->chargingImages()[15]->image.pixelColor(10, 6), QColor(253, 148, 38));
    EXPECT_EQ(manager->fullImages()[15]->image.pixelColor(10, 6), QColor(83, 215, 105));
    // The alternate charging set stays a template even while the normal charging set is coloured.
    EXPECT_TRUE(manager->alternateChargingImages()[0]->isTemplate);
    change("isIconColoredCharging", false);
    EXPECT_TRUE(manager->chargingImages()[0]->isTemplate);
    // Turning the colour off rebuilds the set but keeps the bolt: 24 points of battery plus 7 for
    // the bolt.
    EXPECT_EQ(manager->chargingImages()[0]->image.width(), 31);
}

TEST_F(StatusBarManagerTest, VerticalSetsHaveTenFrames) {
    set("isVerticallyIconOnBattery", true);
    startAll();
    // Orientation is set for each power state on its own, so the battery set shrinks to 10 frames
    // while the charging set keeps 16. At 80% the vertical icon shows frame 8.
    EXPECT_EQ(manager->images().size(), 10u);
    EXPECT_EQ(manager->chargingImages().size(), 16u);
    EXPECT_EQ(frameOf(batteryItem()->image(), manager->images()), 8);
}

TEST_F(StatusBarManagerTest, ChargingAnimationFillsFromThePresentLevel) {
    charging(62.5);
    startAll();
    ASSERT_TRUE(manager->isChargingAnimationRun());
    // 62.5% is frame 10, and the animation moves one frame every 0.5 seconds. After 16 it returns
    // to the frame of the present charge and not to frame 1, so nine ticks end at 12.
    std::vector<int> frames{frameOf(batteryItem()->image(), manager->chargingImages())};
    for (int i = 0; i < 9; ++i) {
        clock.advance(0.5);
        frames.push_back(frameOf(batteryItem()->image(), manager->chargingImages()));
    }
    EXPECT_EQ(frames, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 10, 11, 12}));
}

// 99.9% already rounds to frame 16, which leaves nothing above it to fill. The animation steps
// back to 15 so that movement is still visible.
TEST_F(StatusBarManagerTest, ChargingAnimationAtFullLevelAlternatesTheLastTwo) {
    charging(99.9);
    startAll();
    std::vector<int> frames{frameOf(batteryItem()->image(), manager->chargingImages())};
    for (int i = 0; i < 4; ++i) {
        clock.advance(0.5);
        frames.push_back(frameOf(batteryItem()->image(), manager->chargingImages()));
    }
    EXPECT_EQ(frames, (std::vector<int>{16, 15, 16, 15, 16}));
}

TEST_F(StatusBarManagerTest, LaterReadingsArePickedUpWhenTheAnimationWraps) {
    charging(62.5);
    startAll();
    // Six ticks take the animation from frame 10 to 16, so the next tick is the one that wraps.
    // The new charge then becomes the starting point, giving 12 where the old reading would have
    // given 10.
    clock.advance(0.5 * 6); // at 16
    charging(75);           // frame 12
    deliver();
    clock.advance(0.5);
    EXPECT_EQ(frameOf(batteryItem()->image(), manager->chargingImages()), 12);
}

TEST_F(StatusBarManagerTest, SwitchingTheChargingIconOrientationRestartsTheAnimation) {
    charging(62.5);
    startAll();
    clock.advance(1.0);
    change("isVerticallyIconCharging", true);
    EXPECT_TRUE(manager->isChargingAnimationRun());
    EXPECT_EQ(manager->maxImageNum(), 10);
    // The frame is worked out again for the 10-frame set: 62.5% gives 6.25, so frame 6. Keeping
    // the old position would have left it at 12, beyond the last vertical frame.
    EXPECT_EQ(frameOf(batteryItem()->image(), manager->chargingImages()), 6);
    EXPECT_EQ(manager->chargingImages().size(), 10u);
}

TEST_F(StatusBarManagerTest, NoAnimationWithoutTheChargingFlagOrWhenDisabled) {
    // The second argument clears the charging flag. The icon still comes from the charging set,
    // but it stays on frame 10 however far the clock moves.
    charging(62.5, false);
    startAll();
    EXPECT_FALSE(manager->isChargingAnimationRun());
    EXPECT_EQ(frameOf(batteryItem()->image(), manager->chargingImages()), 10);
    clock.advance(2);
    EXPECT_EQ(frameOf(batteryItem()->image(), manager->chargingImages()), 10);

    charging(62.5, true);
    deliver();
    EXPECT_TRUE(manager->isChargingAnimationRun());
    change("isDisableAnimationsCharging", true);
    EXPECT_FALSE(manager->isChargingAnimationRun());
    // Stopping must also cancel the timer; a timer left pending would go on firing with nothing to
    // animate.
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(StatusBarManagerTest, UnpluggingStopsTheAnimation) {
    charging(62.5);
    startAll();
    onBattery(62.5);
    deliver();
    EXPECT_FALSE(manager->isChargingAnimationRun());
    EXPECT_EQ(frameOf(batteryItem()->image(), manager->images()), 10);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// With the percentage off and the word on, "Charged" is the whole text. The icon is still shown,
// so the trailing space remains.
TEST_F(StatusBarManagerTest, ChargedWordWithTrailingSpace) {
    set("isShowPercentageCharged", false);
    set("isShowWordCharged", true);
    charged();
    startAll();
    EXPECT_EQ(preferences->currentState(), State::fullyCharged);
    EXPECT_EQ(batteryItem()->title(), "Charged ");
    EXPECT_EQ(frameOf(batteryItem()->image(), manager->fullImages()), 16);
}

TEST_F(StatusBarManagerTest, OnlyShownReadingsChangeTheTitle) {
    startAll();
    // Counts title updates and not just the text, so a redundant redraw with the same text would
    // also be caught.
    const int drawn = batteryItem()->titleChanges();
    reading.timeRemaining = "1:59";
    reading.temperature.reset(); // absent and not shown: still a reading
    deliver();
    EXPECT_EQ(batteryItem()->titleChanges(), drawn);
    reading.percent = 79;
    reading.power.reset(); // many batteries report neither
    deliver();
    EXPECT_EQ(batteryItem()->title(), "79% ");

    set("isShowTimeRemainingOnBattery", true);
    set("isShowTemperatureOnBattery", true);
    // The two settings were written with set() while the manager was running, so
    // generateModificationFunctions() is called by hand before the title is expected to include
    // the new readings.
    manager->generateModificationFunctions();
    reading.timeRemaining = "1:58";
    deliver();
    // A reading that is switched on but absent shows dashes in its place. The temperature was
    // reset above and stays missing.
    EXPECT_EQ(batteryItem()->title(), QString::fromUtf8("---℃ 1:58 79% "));
}

TEST_F(StatusBarManagerTest, MissingFlagChangesNothing) {
    startAll();
    const QString before = batteryItem()->title();
    reading.percent = 50;
    // Without the fully charged flag the whole reading is dropped, including the new 50% charge. A
    // missing charge is treated differently: it means that there is no battery.
    reading.isFullyCharged.reset();
    deliver();
    EXPECT_EQ(batteryItem()->title(), before);
    EXPECT_EQ(preferences->currentPercent(), 80);
}

// No reader, or a reading without a charge (a failed read, a battery gone): the item stays, with
// an empty outline, no made-up charge and no old one, and comes back with the next good reading.
TEST_F(StatusBarManagerTest, WithoutABatteryTheItemSaysSo) {
    struct Case {
        const char* name;
        bool hasReader;
        bool extraReadings;
        const char* title;
    } cases[] = {
        {"no reader", false, false, "---% "},
        {"reading without a charge", true, false, "---% "},
        {"extra readings shown", true, true, "---℃ ---W ---V ---mA --:-- ---% "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key :
             {"isShowTemperatureOnBattery", "isShowWattageOnBattery", "isShowVoltageOnBattery",
              "isShowAmperageOnBattery", "isShowTimeRemainingOnBattery"})
            set(key, c.extraReadings);
        // Each case first shows a good 50% reading, so that the later checks prove the old charge
        // was cleared. The reader is switched back on because an earlier case may have removed it.
        onBattery(50);
        hasReader = true;
        startAll();
        manager->generateModificationFunctions();
        deliver();
        ASSERT_NE(batteryItem(), nullptr);
        EXPECT_TRUE(preferences->hasBattery());
        ASSERT_TRUE(batteryItem()->title().contains("50%"));

        hasReader = c.hasReader;
        reading.percent.reset();
        deliver();
        ASSERT_NE(batteryItem(), nullptr);
        EXPECT_FALSE(preferences->hasBattery());
        EXPECT_EQ(batteryItem()->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(batteryItem()->toolTip(), "No battery");
        // Frame 0 is the empty outline and is not part of the regular sets, which begin at frame
        // 1. It is rendered at the pixel ratio of those sets so that the two images can be
        // compared exactly.
        const auto outline = StatusBarImageController(manager->images().front()->image.devicePixelRatio())
                                 .renderImage(0, false, std::nullopt);
        ASSERT_TRUE(outline);
        EXPECT_EQ(batteryItem()->image().image, outline->image);

        hasReader = true;
        onBattery(40);
        deliver();
        EXPECT_TRUE(preferences->hasBattery());
        EXPECT_TRUE(batteryItem()->title().contains("40%"));
        EXPECT_NE(batteryItem()->toolTip(), "No battery");
    }
}

TEST_F(StatusBarManagerTest, RawSettingChangeReadsAgain) {
    startAll();
    // There is no deliver() in this test, so 79.5 can reach the preferences only if the change of
    // setting causes a new read.
    reading.percent = 79.5;
    ASSERT_TRUE(pref->setValue("isReadOutRawBatteryData", !pref->isReadOutRawBatteryData()));
    pref->applyDefaultsChange("isReadOutRawBatteryData", pref->isReadOutRawBatteryData());
    EXPECT_EQ(preferences->currentPercent(), 79.5);
}

TEST_F(StatusBarManagerTest, MenuOrderAndTexts) {
    startAll();
    StatusBarMenu* menu = manager->statusBarMenu();
    ASSERT_NE(menu, nullptr);
    QStringList rows;
    // Command rows are buttons and are recorded with their text; panel slots and separators have
    // only a name. The rows are not filtered by visibility, so the slots left empty in this
    // fixture are listed as well.
    for (QWidget* row : menu->rows()) {
        auto* button = qobject_cast<QPushButton*>(row);
        rows << (button ? button->objectName() + "=" + button->text() : row->objectName());
    }
    EXPECT_EQ(
        rows,
        (QStringList{"statusBarVCSlot", "separator", "statusBarFlightModeSlot", "separator",
                     "statusBarCpuUsageVCSlot", "separator", "usingSignificantEnergyVCSlot", "separator",
                     "showApplication=Show Korvalen", "showPreferences=Open Korvalen Preferences",
                     "showEnergySaverPreferences=Open Energy Saver Preferences", "quitApp=Quit Korvalen"}));
}

TEST_F(StatusBarManagerTest, OneShowWindowEventPerOpeningWhileSharing) {
    startAll();
    StatusBarMenu* menu = manager->statusBarMenu();
    batteryItem()->activate(QPoint(100, 0));
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(manager->isMenuDidOpen());
    EXPECT_TRUE(batteryItem()->isHighlighted());
    menu->hide();
    EXPECT_FALSE(manager->isMenuDidOpen());
    EXPECT_FALSE(batteryItem()->isHighlighted());
    // The menu has been opened once by now, but sharing was off, so that opening must leave no
    // event.
    EXPECT_TRUE(events("Show Window").empty());

    set("isShareAnonymousUsageData", true);
    for (int i = 0; i < 2; ++i) {
        batteryItem()->activate();
        batteryItem()->activate(); // already open: not a second opening
        menu->hide();
    }
    const auto shown = events("Show Window");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].properties, (QVariantMap{{"Window", "StatusBarMenu"}}));
}

TEST_F(StatusBarManagerTest, ProcessorSamplingRunsOnlyWhileTheMenuIsOpen) {
    startAll();
    int samples = 0;
    QObject::connect(manager.get(), &StatusBarManager::cpuUsageDidUpdate, [&] { ++samples; });
    StatusBarMenu* menu = manager->statusBarMenu();
    batteryItem()->activate();
    clock.advance(0.2);
    EXPECT_TRUE(manager->systemInformation().isSampling());
    // The first sample has already arrived within 0.2 seconds of opening. Exactly one more falls
    // in these 3 seconds, which makes two.
    clock.advance(3.0);
    EXPECT_EQ(samples, 2);
    menu->hide();
    EXPECT_FALSE(manager->systemInformation().isSampling());
    clock.advance(9.0);
    EXPECT_EQ(samples, 2);
}

TEST_F(StatusBarManagerTest, ClosingBeforeTheFirstSampleCancelsSampling) {
    startAll();
    int samples = 0;
    QObject::connect(manager.get(), &StatusBarManager::cpuUsageDidUpdate, [&] { ++samples; });
    batteryItem()->activate();
    // At 0.1 seconds the first sample is still pending, so closing has to cancel it. After
    // reopening, a count of exactly 1 shows that no earlier timer survived.
    clock.advance(0.1);
    manager->statusBarMenu()->hide();
    clock.advance(10);
    EXPECT_FALSE(manager->systemInformation().isSampling());
    EXPECT_EQ(samples, 0);
    batteryItem()->activate();
    clock.advance(0.2);
    EXPECT_EQ(samples, 1);
}

TEST_F(StatusBarManagerTest, NewReadingWhileOpenRefreshesTheBatteryPanel) {
    startAll();
    int refreshes = 0;
    QObject::connect(manager.get(), &StatusBarManager::batteryPanelNeedsUpdate, [&] { ++refreshes; });
    onBattery(70);
    deliver();
    EXPECT_EQ(refreshes, 0);
    batteryItem()->activate();
    // Opening the menu refreshes the panel by itself, because readings that arrived while it was
    // closed did not.
    EXPECT_EQ(refreshes, 1);
    onBattery(69);
    deliver();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(StatusBarManagerTest, CommandItems) {
    int shown = 0, prefsShown = 0, quits = 0;
    hooks.showMainWindow = [&] { ++shown; };
    hooks.showPreferences = [&] { ++prefsShown; };
    hooks.terminate = [&] { ++quits; };
    manager->setApplicationHooks(hooks);
    startAll();
    StatusBarMenu* menu = manager->statusBarMenu();
    for (auto command :
         {StatusBarMenu::Command::showApplication, StatusBarMenu::Command::showPreferences,
          StatusBarMenu::Command::showEnergySaverPreferences, StatusBarMenu::Command::quitApp}) {
        // Running a command closes the menu, so it is opened again for each one.
        batteryItem()->activate();
        menu->commandItem(command)->click();
        EXPECT_FALSE(menu->isOpen());
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(prefsShown, 1);
    // The energy saver command goes to the system settings and not through an application hook.
    EXPECT_EQ(systemSettings.powerSettingsOpened(), 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(StatusBarManagerTest, RightClickMenuRunsTheCommandsAndMiddleClickShowsTheWindow) {
    int shown = 0, prefsShown = 0, quits = 0;
    hooks.showMainWindow = [&] { ++shown; };
    hooks.showPreferences = [&] { ++prefsShown; };
    hooks.terminate = [&] { ++quits; };
    manager->setApplicationHooks(hooks);
    startAll();
    // A middle click runs the show command directly, without opening the drop-down menu.
    batteryItem()->activateSecondary();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(manager->statusBarMenu()->isOpen());

    batteryItem()->requestContextMenu(QPoint(100, 30));
    QMenu* menu = manager->contextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    EXPECT_EQ(texts, (QStringList{"Show Korvalen", "Open Korvalen Preferences",
                                  "Open Energy Saver Preferences", "Quit Korvalen"}));
    for (const char* name : {"showApplication", "showPreferences", "showEnergySaverPreferences", "quitApp"}) {
        // The actions are found by object name, which matches the names of the command rows in the
        // drop-down menu.
        QAction* action = menu->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // One from the middle click and one from the context menu.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(prefsShown, 1);
    EXPECT_EQ(systemSettings.powerSettingsOpened(), 1);
    EXPECT_EQ(quits, 1);
    menu->hide();
}

TEST_F(StatusBarManagerTest, ToolTipSaysTheChargeThePowerStateAndTheTime) {
    startAll();
    EXPECT_EQ(batteryItem()->toolTip(), "80%, 2:00 left");
    charging(62.4);
    deliver();
    EXPECT_EQ(batteryItem()->toolTip(), "62%, Charging, 1:30 until full");
    charged();
    deliver();
    // The time is left out once the battery is charged. Before that, the wording depends on the
    // direction: "left" on battery and "until full" while charging.
    EXPECT_EQ(batteryItem()->toolTip(), "100%, Battery Is Charged");
}

TEST_F(StatusBarManagerTest, CommandsWithoutAnApplicationDoNothingAndMissingSettingsAreExplained) {
    // Empty hooks stand for an application that offers no commands. The four calls below must
    // return quietly without them.
    manager->setApplicationHooks({});
    systemSettings.setHasPowerSettings(false);
    startAll();
    manager->showApplication();
    manager->showPreferences();
    manager->showEnergySaverPreferences();
    manager->quitApp();
    EXPECT_EQ(systemSettings.powerSettingsOpened(), 0);
    QMessageBox* alert = nullptr;
    // The manager gives no access to the alert, so it is looked up among the visible top-level
    // windows. The call above has already returned while the alert is open, so it does not block.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == UnavailableCommandAlert::objectName && window->isVisible())
            alert = qobject_cast<QMessageBox*>(window);
    }
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->text().startsWith("The power settings cannot be opened"))
        << alert->text().toStdString();
    alert->close();
}

TEST_F(StatusBarManagerTest, FlightModeItemTogglesAndOpensTheSameMenu) {
    startAll();
    // The notification alone does not create the item: flight mode is still off here, so none
    // appears.
    center.post("flightModeDidUpdate");
    EXPECT_EQ(flightItem(), nullptr);

    flightMode = true;
    center.post("flightModeDidUpdate");
    ASSERT_NE(flightItem(), nullptr);
    EXPECT_TRUE(flightItem()->image().isTemplate);
    EXPECT_EQ(manager->flightModeItemMenu(), manager->statusBarMenu());
    flightItem()->activate();
    EXPECT_TRUE(manager->statusBarMenu()->isOpen());
    EXPECT_TRUE(flightItem()->isHighlighted());
    manager->statusBarMenu()->hide();

    // flightMode is still true at this point. A notification that arrives while the item is on
    // show takes it away, which is the second half of the toggle.
    center.post("flightModeDidUpdate");
    EXPECT_EQ(flightItem(), nullptr);
}

TEST_F(StatusBarManagerTest, FlightModeItemOpensTheRebuiltMenu) {
    startAll();
    flightMode = true;
    center.post("flightModeDidUpdate");
    change("isShowBatteryStatusOnBattery", false);
    // Hiding the battery item destroys the menu that both items share. The flight item must report
    // no menu in between, and must find the new one after the rebuild instead of keeping the old
    // pointer.
    EXPECT_EQ(manager->flightModeItemMenu(), nullptr);
    change("isShowBatteryStatusOnBattery", true);
    ASSERT_NE(manager->statusBarMenu(), nullptr);
    EXPECT_EQ(manager->flightModeItemMenu(), manager->statusBarMenu());
    flightItem()->activate();
    EXPECT_TRUE(manager->statusBarMenu()->isOpen());
    manager->statusBarMenu()->hide();
}

TEST_F(StatusBarManagerTest, StopRemovesItemsAndObservers) {
    startAll();
    manager->stop();
    EXPECT_EQ(batteryItem(), nullptr);
    // After stop() a change of setting would bring the item back if the manager were still
    // listening.
    change("isShowPercentageOnBattery", false);
    EXPECT_EQ(batteryItem(), nullptr);
}

} // namespace

namespace {
TEST_F(StatusBarManagerTest, InstalledInstancesAreTheSharedOnes) {
    StatusBarManager::setShared(manager.get());
    StatusBarPreferences::setShared(preferences.get());
    EXPECT_EQ(&StatusBarManager::shared(), manager.get());
    EXPECT_EQ(&StatusBarPreferences::shared(), preferences.get());
    // The shared pointers outlive the fixture's objects, so they are cleared before the fixture
    // destroys the manager and the preferences.
    StatusBarManager::setShared(nullptr);
    StatusBarPreferences::setShared(nullptr);
}
} // namespace
