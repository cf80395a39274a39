#pragma once
// Opens the running desktop's own settings pages with fixed commands (no shell involved). The
// Linux desktop has no reduce-transparency setting to read or flip: the service reports it
// unavailable, so the power-saving switch stays off and hidden.

#include "platform/SystemSettingsService.h"

#include <QString>
#include <QStringList>
#include <vector>

class LinuxSystemSettingsService : public SystemSettingsService {
public:
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command&) const = default;
    };

    // `currentDesktop` is XDG_CURRENT_DESKTOP's form: names separated by ':'.
    explicit LinuxSystemSettingsService(QString currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP"));

    bool openPowerSettings() override;
    bool openNotificationSettings() override;
    bool openAccessibilitySettings() override;
    bool hasReduceTransparency() const override { return false; }
    std::optional<QByteArray> readReduceTransparencyOutput() override { return std::nullopt; }
    bool toggleReduceTransparency() override { return false; }

    // The commands that open the power settings of these desktops, most preferred first.
    static std::vector<Command> powerSettingsCommands(const QString& currentDesktop);
    static std::vector<Command> notificationSettingsCommands(const QString& currentDesktop);
    static std::vector<Command> accessibilitySettingsCommands(const QString& currentDesktop);

private:
    static bool startFirst(const std::vector<Command>& commands);

    QString m_desktop;
};
