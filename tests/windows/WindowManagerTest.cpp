/*
 * Exercises the object that owns the application's windows and the page items of the main menu.
 * The fixture replaces the activator, the URL opener and the makers of secondary windows with
 * counting or recording ones, so tests can tell how often a window was made, activated and
 * reported. Page changes are animated, and tests play them with a manual driver before they look
 * at the result. Usage events depend on a preference that is asked through a callback.
 */
#include "windows/WindowManager.h"

#include "app/PreferencesManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "statusbar/UnavailableCommandAlert.h"
#include "support/ManualAnimationDriver.h"
#include "windows/MainViewController.h"
#include "windows/ScreensStoryboard.h"
#include "windows/TableView.h"
#include "windows/Window.h"
#include "windows/WindowController.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The manager is declared after the preferences, reporter and storyboard it refers to, so it is
// built after them and destroyed first.
class WindowManagerTest : public ::testing::Test {
protected:
    // The consent callback asks the preferences each time it is called, so a test can withdraw
    // consent after construction.
    WindowManagerTest()
        : preferences(defaults, center)
        , manager(usage, [this] { return preferences.isShareAnonymousUsageData(); }) {
        // The reporter's own gate is held open, which leaves the preference to decide whether an
        // event is recorded.
        usage.setAllowed([] { return true; });
        preferences.setValue("isShareAnonymousUsageData", true);
        manager.setMenuListPath(KORVALEN_SOURCE_DIR "/resources/MenuList.plist");
        manager.setScreensStoryboard(&screens);
        manager.setActivator([this] { ++activations; });
        // Returning true tells the manager that the link was opened; nothing leaves the test.
        manager.setUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }

    // Window names in the order in which they were reported. Any other kind of event among them
    // fails the test that asked.
    QStringList shownWindows() const {
        QStringList names;
        for (const auto& event : usage.recordedEvents()) {
            EXPECT_EQ(event.name, "Show Window");
            names << event.properties.value("Window").toString();
        }
        return names;
    }

    // Returns -1 when no item is checked, and reports a failure when more than one is, so each use
    // also checks that the mark is unique.
    int checkedIndex() const {
        int checked = -1;
        const auto& items = manager.menuItemCollection();
        for (int i = 0; i < items.size(); ++i) {
            if (items.at(i)->isChecked()) {
                EXPECT_EQ(checked, -1) << "two page items checked";
                checked = i;
            }
        }
        return checked;
    }

    // A storyboard that makes plain windows and counts them.
    WindowManager::ControllerFactory windowFactory(int& made) {
        // The count goes up when the factory is called, not when it is registered. It is held by
        // reference, so the test's counter has to exist whenever the manager asks for a window.
        return [&made] {
            ++made;
            return std::make_unique<WindowController>([] { return std::make_unique<Window>(); });
        };
    }

    ManualAnimationDriver driver;
    UserDefaults defaults{QString()};
    NotificationCenter center;
    PreferencesManager preferences;
    UsageReporter usage;
    ScreensStoryboard screens;
    WindowManager manager;
    int activations = 0;
    std::vector<QUrl> opened;
};

TEST_F(WindowManagerTest, PageItemsAreTheFiveInMenuOrderWithTheFirstCurrent) {
    const auto& items = manager.menuItemCollection();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items, (QList<QAction*>{manager.batteryHealthMenuItem(), manager.energyMenuItem(),
                                      manager.saveBatteryPowerMenuItem(), manager.historyMenuItem(),
                                      manager.detailsMenuItem()}));
    // The first item is current from the start but carries no check mark until an item is
    // selected.
    EXPECT_EQ(manager.currentMenuItem(), items.first());
    EXPECT_EQ(checkedIndex(), -1);
}

TEST_F(WindowManagerTest, SelectMenuItemMovesTheCheckMarkAndIgnoresIndexesPastTheItems) {
    struct Case {
        int index;
        int checked;
    };
    // With five items the valid indexes are 0 to 4. The steps 5, 7 and -1 come after a selection
    // of 0 and must leave both the mark and the current item there.
    for (const Case& step : {Case{3, 3}, Case{0, 0}, Case{5, 0}, Case{7, 0}, Case{-1, 0}, Case{4, 4}}) {
        SCOPED_TRACE(step.index);
        manager.selectMenuItem(step.index);
        EXPECT_EQ(checkedIndex(), step.checked);
        EXPECT_EQ(manager.currentMenuItem(), manager.menuItemCollection().at(step.checked));
    }
    // Moves the mark from the last step's item, 4, back to the first.
    manager.resetCurrentMenuItem();
    EXPECT_EQ(checkedIndex(), 0);
}

TEST_F(WindowManagerTest, MainWindowIsMadeOnceWithItsMenuBarAndBecomesOurs) {
    EXPECT_EQ(manager.windowController(), nullptr);
    manager.showMainWindow();
    WindowController* controller = manager.windowController();
    ASSERT_NE(controller, nullptr);
    QWidget* window = controller->window();
    EXPECT_TRUE(window->isVisible());
    MainViewController* content = manager.mainViewController();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->delegate(), &manager);

    // The second call shows the same window again instead of making another, yet it activates the
    // application and reports an event once more.
    manager.showMainWindow();
    EXPECT_EQ(manager.windowController(), controller);
    EXPECT_EQ(controller->window(), window);
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(shownWindows(), (QStringList{"Main", "Main"}));

    // Walks the menus of the window's own menu bar from left to right and keeps the page items,
    // which shows that the bar holds the manager's actions in page order.
    QStringList pageItems;
    for (QAction* menu : static_cast<Window*>(window)->menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            if (manager.menuItemCollection().contains(item))
                pageItems << item->text();
    EXPECT_EQ(pageItems,
              (QStringList{"Battery Health", "Energy", "Save Battery Power", "History", "Details"}));
}

TEST_F(WindowManagerTest, ShowingAMinimisedMainWindowRestoresIt) {
    manager.showMainWindow();
    QWidget* window = manager.windowController()->window();
    // Adds the minimised flag to the current state, so other state flags stay as they are.
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(window->isMinimized());
    // A reopen, or "Show Korvalen" in the status menu, must bring the window back into view.
    manager.showMainWindow();
    EXPECT_EQ(manager.windowController()->window(), window);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowManagerTest, ShowScreenMovesThePageAndTheCheckMark) {
    manager.showScreen(3);
    EXPECT_EQ(checkedIndex(), -1) << "no main window yet: nothing happens";

    manager.showMainWindow();
    MainViewController* content = manager.mainViewController();
    // Indexes outside the range must not start an animation, which would otherwise still be
    // running at the check.
    manager.showScreen(6);
    manager.showScreen(-1);
    EXPECT_FALSE(content->isAnimationRun());

    // Triggering the item starts the change of page. The check mark waits for the animation to
    // end, so that it does not name a page which is not showing yet.
    manager.historyMenuItem()->trigger();
    EXPECT_FALSE(manager.historyMenuItem()->isChecked()) << "checked only once the page shows";
    EXPECT_TRUE(content->isAnimationRun());
    driver.run(600);
    EXPECT_EQ(content->selectedRowIndex(), 3);
    EXPECT_EQ(checkedIndex(), 3);

    // Triggering the page already showing keeps its check mark.
    manager.historyMenuItem()->trigger();
    EXPECT_EQ(checkedIndex(), 3);

    // Unlike selectMenuItem(5), which changes nothing, showScreen(5) is accepted and ends on row
    // 1, Energy.
    manager.showScreen(5);
    driver.run(600);
    EXPECT_EQ(content->selectedRowIndex(), 1);
    EXPECT_EQ(checkedIndex(), 1);
}

TEST_F(WindowManagerTest, ReleasedMainWindowIsMadeAnew) {
    manager.showMainWindow();
    QWidget* first = manager.windowController()->window();
    manager.releaseWindowController();
    EXPECT_EQ(manager.windowController(), nullptr);
    // There is no window at this point, so the request is dropped and not remembered: the new
    // window opens on page 0, not 2.
    manager.showScreen(2);
    manager.showMainWindow();
    EXPECT_NE(manager.windowController()->window(), nullptr);
    EXPECT_EQ(manager.mainViewController()->selectedRowIndex(), 0);
    (void)first;
}

TEST_F(WindowManagerTest, PreferencesOpenedTwiceShowOneWindowAndTwoEvents) {
    int made = 0;
    // The factory is called on the first request; the second one finds the controller already
    // there, so one window goes with two activations and two events.
    manager.registerStoryboard("Preferences", windowFactory(made));
    manager.showPreferences();
    manager.showPreferences();
    EXPECT_EQ(made, 1);
    ASSERT_NE(manager.preferencesWindowController(), nullptr);
    EXPECT_TRUE(manager.preferencesWindowController()->window()->isVisible());
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(shownWindows(), (QStringList{"Preferences", "Preferences"}));
}

TEST_F(WindowManagerTest, WidgetAndHelperShowWithoutActivating) {
    int widgets = 0;
    int helpers = 0;
    manager.registerStoryboard("Widget", windowFactory(widgets));
    manager.registerStoryboard("AppHelper", windowFactory(helpers));
    manager.showWidget();
    manager.showWidget();
    manager.showAppHelper();
    EXPECT_EQ(widgets, 1);
    EXPECT_EQ(helpers, 1);
    // These windows appear beside whatever the user is doing, so showing them must not bring the
    // application to the front.
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(shownWindows(), (QStringList{"Widget", "Widget", "AppHelper"}));
    manager.releaseWidgetWindowController();
    EXPECT_EQ(manager.widgetWindowController(), nullptr);
}

TEST_F(WindowManagerTest, StoryboardWithoutAWindowShowsNothingButIsCounted) {
    // Covers two ways of having no window: nothing is registered for Preferences here, and the
    // Widget factory returns null. The event is recorded for the request, whether or not a window
    // comes of it.
    manager.registerStoryboard("Widget", [] { return nullptr; });
    manager.showPreferences();
    manager.showWidget();
    EXPECT_EQ(manager.preferencesWindowController(), nullptr);
    EXPECT_EQ(manager.widgetWindowController(), nullptr);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(shownWindows(), (QStringList{"Preferences", "Widget"}));
}

TEST_F(WindowManagerTest, NoShowWindowEventsWithoutConsent) {
    // Withdrawn after the manager was made, so this also shows that consent is asked at the time
    // of showing.
    preferences.setValue("isShareAnonymousUsageData", false);
    manager.showMainWindow();
    EXPECT_TRUE(usage.recordedEvents().empty());
}

TEST_F(WindowManagerTest, PermissionAlertReturnsWhenItsWindowCloses) {
    int made = 0;
    manager.registerStoryboard("PermissionAlert", windowFactory(made));
    // showPermissionAlert() does not return until the alert closes, so the checks are queued
    // beforehand and run in the event loop it keeps going. Closing the window there is what lets
    // the call return.
    QTimer::singleShot(0, &manager, [this] {
        QWidget* alert = manager.permissionWindowController()->window();
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal);
        alert->close();
    });
    manager.showPermissionAlert();
    EXPECT_EQ(made, 1);
    // The controller and its window remain after the call; the window is just no longer visible.
    EXPECT_FALSE(manager.permissionWindowController()->window()->isVisible());
    EXPECT_EQ(activations, 1);
}

TEST_F(WindowManagerTest, WebPagesOpenUnderTheMakersHost) {
    manager.setWebsiteHost("https://maker.test");
    manager.showSupportCenter();
    manager.showLicenseAgreement();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl("https://maker.test/en/contact-support"));
    EXPECT_EQ(opened[1], QUrl("https://maker.test/user-agreement"));
    // A malformed or empty address is refused before the opener is called, so the number of opened
    // links stays at 2.
    EXPECT_FALSE(manager.openURL("http://exa mple.com/%zz"));
    EXPECT_FALSE(manager.openURL(""));
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(WindowManagerTest, LinksThatNothingCanOpenSayWhy) {
    // Collects the texts of visible alerts by type and object name. Hidden boxes are left out,
    // since a closed one may still exist as a top-level widget.
    const auto alerts = [] {
        QStringList texts;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(window);
                box && box->objectName() == UnavailableCommandAlert::objectName && box->isVisible())
                texts << box->text();
        }
        return texts;
    };
    manager.setWebsiteHost("https://maker.test");
    manager.showSupportCenter();
    EXPECT_TRUE(alerts().isEmpty()) << "opened, nothing to say";

    // From here on the opener reports failure, which is what makes the manager tell the user. Web
    // and mail links each get their own message.
    manager.setUrlOpener([](const QUrl&) { return false; });
    manager.showSupportCenter();
    manager.tellFriend();
    const QStringList texts = alerts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.contains("No web browser is set up on this computer to open "
                               "https://maker.test/en/contact-support"));
    EXPECT_TRUE(texts.contains("No mail application is set up on this computer to write the message."));
    // The alerts are still open at this point and would be found by later tests that look through
    // the top-level widgets.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == UnavailableCommandAlert::objectName)
            window->close();
    }
}

TEST_F(WindowManagerTest, TellFriendLinkEncodesEverythingButLetters) {
    struct Case {
        const char* input;
        const char* encoded;
    };
    // Letters pass and all else becomes a percent code, even digits and marks that a link could
    // carry as they are: "2.0" turns into "%32%2E%30".
    for (const Case& c :
         {Case{"abcXYZ", "abcXYZ"}, Case{"a b", "a%20b"}, Case{"v2.0-_~", "v%32%2E%30%2D%5F%7E"},
          Case{"a\nb", "a%0Ab"}, Case{"?&=/:", "%3F%26%3D%2F%3A"}}) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(WindowManager::encodeAllowingLetters(c.input), c.encoded);
    }

    manager.setWebsiteHost("https://maker.test");
    const QString link = manager.composeTellFriendMail();
    EXPECT_TRUE(link.startsWith("mailto:?SUBJECT=Check%20out%20the%20Korvalen%20app&BODY="))
        << link.toStdString();
    const QString query = link.mid(link.indexOf('?') + 1);
    // Skips the five characters of "BODY=" and checks the encoded text alone. Digits are allowed
    // because they occur in the percent codes.
    for (QChar c : query.mid(query.indexOf("BODY=") + 5))
        EXPECT_TRUE(c.isLetter() || c == '%' || c.isDigit()) << QString(c).toStdString();
    for (QChar c : query)
        EXPECT_FALSE(c.isSpace() || c == '.' || c == ':' || c == '/' || c == ',') << QString(c).toStdString();

    manager.tellFriend();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    EXPECT_TRUE(opened[0].path().isEmpty());
    // QUrl decodes the unreserved characters (digits, "-._~"), which RFC 3986 counts as the same
    // link; spaces, line breaks and the other punctuation stay encoded on the way out.
    EXPECT_EQ(opened[0], QUrl(link, QUrl::StrictMode));
    const QString sent = opened[0].toString(QUrl::FullyEncoded);
    // The first seven characters, "mailto:", are cut off before the search, so the colon of the
    // scheme is not taken for unencoded text.
    for (const char* raw : {" ", "\n", ",", ":/", "?SUBJECT=Check out"})
        EXPECT_FALSE(sent.mid(7).contains(raw)) << raw;
    // Decoding the link that was really handed out must give back the subject and body unchanged,
    // line breaks included.
    const QUrlQuery parts(opened[0]);
    EXPECT_EQ(parts.queryItemValue("SUBJECT", QUrl::FullyDecoded), "Check out the Korvalen app");
    const QString body = parts.queryItemValue("BODY", QUrl::FullyDecoded);
    EXPECT_EQ(body, WindowManager::tellFriendBody("https://maker.test"));
    // Two line breaks make three lines, and the last of them ends with the website address.
    EXPECT_EQ(body.count('\n'), 2);
    EXPECT_TRUE(body.contains("Korvalen"));
    EXPECT_TRUE(body.endsWith("https://maker.test"));
}

} // namespace
