/*
 * Checks which settings programs belong to a desktop name, without starting any of them. The
 * static lookups turn the desktop text into a list of commands, each a program with its arguments,
 * and an empty list means there is nothing to open. A service object built for an unknown desktop
 * then shows that the open calls report this as failure.
 */
#include "platform/linux/LinuxSystemSettingsService.h"

#include <gtest/gtest.h>

namespace {
using Command = LinuxSystemSettingsService::Command;

// The text may be a colon-separated list, so "ubuntu:GNOME" gives the GNOME command. Names have to
// match whole: "GNOME; rm -rf ~" only begins with a known name and gives nothing. For KDE the
// order counts too, as the vectors are compared element by element.
TEST(LinuxSystemSettingsService, PowerSettingsCommandPerDesktop) {
    const struct {
        const char* desktop;
        std::vector<Command> commands;
    } rows[] = {
        {"GNOME", {{"gnome-control-center", {"power"}}}},
        {"ubuntu:GNOME", {{"gnome-control-center", {"power"}}}},
        {"KDE",
         {{"systemsettings", {"kcm_powerdevilprofilesconfig"}}, {"kcmshell5", {"powerdevilprofilesconfig"}}}},
        {"XFCE", {{"xfce4-power-manager-settings", {}}}},
        {"X-Cinnamon", {{"cinnamon-settings", {"power"}}}},
        {"MATE", {{"mate-power-preferences", {}}}},
        {"", {}},
        {"Hyprland", {}},
        {"GNOME; rm -rf ~", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LinuxSystemSettingsService::powerSettingsCommands(row.desktop), row.commands)
            << row.desktop;
}

// Both KDE programs take the same module name here, unlike for power, where kcmshell5 gets it
// without the kcm_ prefix.
TEST(LinuxSystemSettingsService, NotificationSettingsCommandFollowsTheDesktop) {
    struct Row {
        QString desktop;
        std::vector<Command> commands;
    };
    const std::vector<Row> rows = {
        {"GNOME", {{"gnome-control-center", {"notifications"}}}},
        {"ubuntu:GNOME", {{"gnome-control-center", {"notifications"}}}},
        {"KDE", {{"systemsettings", {"kcm_notifications"}}, {"kcmshell5", {"kcm_notifications"}}}},
        {"XFCE", {{"xfce4-notifyd-config", {}}}},
        {"Hyprland", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LinuxSystemSettingsService::notificationSettingsCommands(row.desktop), row.commands)
            << row.desktop.toStdString();
}

// The module is kcm_access for both KDE programs. LXQt, though a real desktop, has no command and
// gives an empty list like an unknown one.
TEST(LinuxSystemSettingsService, AccessibilitySettingsCommandPerDesktop) {
    const struct {
        const char* desktop;
        std::vector<Command> commands;
    } rows[] = {
        {"GNOME", {{"gnome-control-center", {"universal-access"}}}},
        {"ubuntu:GNOME", {{"gnome-control-center", {"universal-access"}}}},
        {"KDE", {{"systemsettings", {"kcm_access"}}, {"kcmshell5", {"kcm_access"}}}},
        {"XFCE", {{"xfce4-accessibility-settings", {}}}},
        {"X-Cinnamon", {{"cinnamon-settings", {"accessibility"}}}},
        {"MATE", {{"mate-at-properties", {}}}},
        {"", {}},
        {"LXQt", {}},
        {"Hyprland", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LinuxSystemSettingsService::accessibilitySettingsCommands(row.desktop), row.commands)
            << row.desktop;
}

// With no command for this desktop nothing is launched, so the test opens no window on the machine
// it runs on.
TEST(LinuxSystemSettingsService, UnknownDesktopOpensNothing) {
    LinuxSystemSettingsService service("Hyprland");
    EXPECT_FALSE(service.openPowerSettings());
    EXPECT_FALSE(service.openNotificationSettings());
    EXPECT_FALSE(service.openAccessibilitySettings());
}
} // namespace
