/*
 * Turns the desktop names into a list of candidate commands and starts the first one that works.
 * The three static functions build the lists without touching the system, one for each settings
 * page. Each open method passes its list to startFirst and returns its result. An unknown or empty
 * desktop gives an empty list, and the open method then returns false.
 */
#include "platform/linux/LinuxSystemSettingsService.h"

#include <QProcess>
#include <QStandardPaths>

LinuxSystemSettingsService::LinuxSystemSettingsService(QString currentDesktop)
    : m_desktop(std::move(currentDesktop)) {}

// Commands keep the order of the names, so a more specific desktop listed first is tried first.
// For "ubuntu:GNOME", the first name matches no branch and the second adds gnome-control-center
// with "power".
std::vector<LinuxSystemSettingsService::Command>
LinuxSystemSettingsService::powerSettingsCommands(const QString& currentDesktop) {
    std::vector<Command> commands;
    for (const QString& raw : currentDesktop.split(':', Qt::SkipEmptyParts)) {
        // The comparisons below use upper case, so "X-Cinnamon" matches as "X-CINNAMON".
        const QString name = raw.trimmed().toUpper();
        if (name == "GNOME" || name == "UNITY" || name == "BUDGIE")
            commands.push_back({"gnome-control-center", {"power"}});
        else if (name == "KDE") {
            // Two candidates for KDE: kcmshell5 is tried when systemsettings is not installed or
            // cannot be started. The module name differs between the two commands.
            commands.push_back({"systemsettings", {"kcm_powerdevilprofilesconfig"}});
            commands.push_back({"kcmshell5", {"powerdevilprofilesconfig"}});
        } else if (name == "XFCE")
            commands.push_back({"xfce4-power-manager-settings", {}});
        else if (name == "X-CINNAMON" || name == "CINNAMON")
            commands.push_back({"cinnamon-settings", {"power"}});
        else if (name == "MATE")
            commands.push_back({"mate-power-preferences", {}});
        else if (name == "LXQT")
            commands.push_back({"lxqt-config-powermanagement", {}});
    }
    return commands;
}

// Works through the names as powerSettingsCommands does. Two names of one family, as in
// "Budgie:GNOME", add the same command twice, which just means a second try if the first start
// fails.
std::vector<LinuxSystemSettingsService::Command>
LinuxSystemSettingsService::notificationSettingsCommands(const QString& currentDesktop) {
    std::vector<Command> commands;
    for (const QString& raw : currentDesktop.split(':', Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed().toUpper();
        if (name == "GNOME" || name == "UNITY" || name == "BUDGIE")
            commands.push_back({"gnome-control-center", {"notifications"}});
        else if (name == "KDE") {
            commands.push_back({"systemsettings", {"kcm_notifications"}});
            commands.push_back({"kcmshell5", {"kcm_notifications"}});
        } else if (name == "XFCE")
            commands.push_back({"xfce4-notifyd-config", {}});
        else if (name == "X-CINNAMON" || name == "CINNAMON")
            commands.push_back({"cinnamon-settings", {"notifications"}});
        else if (name == "MATE")
            commands.push_back({"mate-notification-properties", {}});
        else if (name == "LXQT")
            commands.push_back({"lxqt-config-notificationd", {}});
    }
    return commands;
}

// LXQt has no branch here, so on that desktop alone the list is empty and
// openAccessibilitySettings returns false.
std::vector<LinuxSystemSettingsService::Command>
LinuxSystemSettingsService::accessibilitySettingsCommands(const QString& currentDesktop) {
    std::vector<Command> commands;
    for (const QString& raw : currentDesktop.split(':', Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed().toUpper();
        if (name == "GNOME" || name == "UNITY" || name == "BUDGIE")
            commands.push_back({"gnome-control-center", {"universal-access"}});
        else if (name == "KDE") {
            commands.push_back({"systemsettings", {"kcm_access"}});
            commands.push_back({"kcmshell5", {"kcm_access"}});
        } else if (name == "XFCE")
            commands.push_back({"xfce4-accessibility-settings", {}});
        else if (name == "X-CINNAMON" || name == "CINNAMON")
            commands.push_back({"cinnamon-settings", {"accessibility"}});
        else if (name == "MATE")
            commands.push_back({"mate-at-properties", {}});
    }
    return commands;
}

// Programs are looked up in PATH, and those not found are passed over.
bool LinuxSystemSettingsService::startFirst(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        const QString path = QStandardPaths::findExecutable(command.program);
        // True means that the process was started. It runs detached, so its exit status is not
        // seen, and a program that starts but fails to show the page does not lead to the next
        // candidate.
        if (!path.isEmpty() && QProcess::startDetached(path, command.arguments))
            return true;
    }
    return false;
}

bool LinuxSystemSettingsService::openPowerSettings() {
    return startFirst(powerSettingsCommands(m_desktop));
}

bool LinuxSystemSettingsService::openNotificationSettings() {
    return startFirst(notificationSettingsCommands(m_desktop));
}

bool LinuxSystemSettingsService::openAccessibilitySettings() {
    return startFirst(accessibilitySettingsCommands(m_desktop));
}
