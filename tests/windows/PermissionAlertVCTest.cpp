// The accessibility permission alert: what each button sends, in which order it ends the modal
// session and closes the alert, and that the window manager's modal run returns.

#include "windows/PermissionAlertVC.h"

#include "app/PreferencesManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "windows/WindowController.h"
#include "windows/WindowManager.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Holds what an alert needs and records what it does. The hooks capture this, so the kit has to be
// declared before the alert and stay in place while the alert exists.
struct AlertKit {
    AlertKit() {
        // The reporter lets everything through. An event missing from the record was therefore
        // held back by the alert, following the sharing setting.
        usage.setAllowed([] { return true; });
    }
    // What the alert's hooks saw, with whether the alert was still on screen at the time.
    std::function<void()> stopModal() {
        // Visibility is read when the hook runs, which is how the order of closing and stopping
        // becomes visible. A null alert also counts as "after close", so a test must set the
        // pointer before it clicks.
        return [this] { steps << (alert && alert->isVisible() ? "stop while shown" : "stop after close"); };
    }
    std::function<bool()> openSettings() {
        return [this] {
            steps << (alert && alert->isVisible() ? "settings while shown" : "settings after close");
            return opens;
        };
    }
    // Reduces the recorded events to their "Action" values and checks on the way that each one
    // carries the alert's event name.
    QStringList actions() const {
        QStringList result;
        for (const auto& event : usage.recordedEvents()) {
            EXPECT_EQ(event.name, "Permission Alert");
            result << event.properties.value("Action").toString();
        }
        return result;
    }

    UserDefaults defaults{""};
    NotificationCenter center;
    PreferencesManager pref{defaults, center};
    UsageReporter usage;
    QStringList steps;
    bool opens = true;
    // Not owned. It is filled in after construction, because the alert's constructor already takes
    // the hooks that read it.
    PermissionAlertVC* alert = nullptr;
};

struct ButtonCase {
    const char* name;
    bool deny;
    bool sharing;
    QStringList steps;
    QStringList actions;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

// Deny stops the session while the alert is still visible and never asks for the settings. Open
// closes the alert first, then stops the session, then opens the settings. Sharing changes the
// reported actions but not the steps.
const ButtonCase buttonCases[] = {
    {"DenyWhileSharing", true, true, {"stop while shown"}, {"Deny"}},
    {"DenyNotSharing", true, false, {"stop while shown"}, {}},
    {"OpenWhileSharing",
     false,
     true,
     {"stop after close", "settings after close"},
     {"Open System Preferences"}},
    {"OpenNotSharing", false, false, {"stop after close", "settings after close"}, {}},
};

class PermissionAlertButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(PermissionAlertButtons, EndTheSessionAndCloseInTheirOrder) {
    const ButtonCase& c = GetParam();
    AlertKit kit;
    kit.pref.setValue("isShareAnonymousUsageData", c.sharing);
    PermissionAlertVC alert(kit.pref, kit.usage, kit.stopModal(), kit.openSettings());
    kit.alert = &alert;
    alert.show();
    QTest::mouseClick(c.deny ? alert.denyButton() : alert.openSystemPreferencesButton(), Qt::LeftButton);
    EXPECT_EQ(kit.steps, c.steps);
    EXPECT_EQ(kit.actions(), c.actions);
    // Holds for Deny too: its step was recorded while the alert was shown, so the closing comes
    // after the stop.
    EXPECT_FALSE(alert.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Buttons, PermissionAlertButtons, ::testing::ValuesIn(buttonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings hook answers false here. The steps match those of a successful opening, so the
// result of the hook doesn't keep the alert on screen.
TEST(PermissionAlertVC, UnknownDesktopOpensNothingAndStillCloses) {
    AlertKit kit;
    kit.opens = false;
    PermissionAlertVC alert(kit.pref, kit.usage, kit.stopModal(), kit.openSettings());
    kit.alert = &alert;
    alert.show();
    alert.openSystemPreferences();
    EXPECT_EQ(kit.steps, (QStringList{"stop after close", "settings after close"}));
    EXPECT_FALSE(alert.isVisible());
}

// The alert as the window manager runs it: either button returns showPermissionAlert.
TEST(PermissionAlertVC, EitherButtonReturnsTheModalRun) {
    for (bool deny : {true, false}) {
        AlertKit kit;
        WindowManager windows(kit.usage, [] { return false; });
        PermissionAlertVC* shown = nullptr;
        // The manager builds the window through these nested factories and keeps ownership. The
        // raw pointer in shown lets the timer below reach the alert.
        windows.registerStoryboard("PermissionAlert", [&] {
            return std::make_unique<WindowController>([&]() -> std::unique_ptr<QWidget> {
                auto alert = std::make_unique<PermissionAlertVC>(
                    kit.pref, kit.usage, [&] { windows.stopModal(); }, [] { return true; });
                shown = alert.get();
                return alert;
            });
        });
        // Queued first because showPermissionAlert() doesn't return until the modal session is
        // stopped. The click runs inside that session, and the alert's hook calls
        // windows.stopModal().
        QTimer::singleShot(0, [&] {
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isVisible());
            EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
            QTest::mouseClick(deny ? shown->denyButton() : shown->openSystemPreferencesButton(),
                              Qt::LeftButton);
        });
        windows.showPermissionAlert();
        // The window manager still holds the window controller, so the alert can be asked after
        // the session has ended.
        EXPECT_FALSE(shown->isVisible()) << deny;
    }
}

// A plain widget stands in for the alert, so nothing reacts to the end of the session. The window
// staying visible shows that stopModal() only ends the wait, and that closing is up to the alert.
TEST(PermissionAlertVC, StoppingTheModalSessionReturnsWhileTheAlertStillShows) {
    AlertKit kit;
    WindowManager windows(kit.usage, [] { return false; });
    windows.registerStoryboard("PermissionAlert", [] {
        return std::make_unique<WindowController>([] { return std::make_unique<QWidget>(); });
    });
    QTimer::singleShot(0, [&] { windows.stopModal(); });
    windows.showPermissionAlert();
    EXPECT_TRUE(windows.permissionWindowController()->window()->isVisible());
    windows.permissionWindowController()->close();
}

} // namespace
