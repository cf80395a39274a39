#pragma once
// The desktop's own settings: opening its settings pages, and the reduce-transparency setting
// that the program reads or flips. Where the desktop has no such setting the service says so
// and the feature stays off and hidden.

#include <QByteArray>
#include <optional>

class SystemSettingsService {
public:
    virtual ~SystemSettingsService() = default;

    // Opens the power settings; false when this desktop has none that we know how to open.
    virtual bool openPowerSettings() = 0;
    // Opens the notification settings; false when this desktop has none that we know how to open.
    virtual bool openNotificationSettings() = 0;
    // Opens the accessibility settings; false when this desktop has none that we know how to open.
    virtual bool openAccessibilitySettings() = 0;

    virtual bool hasReduceTransparency() const = 0;
    // The settings tool's standard output for the stored value (main thread, blocks until the
    // tool has finished); nullopt when it could not be run.
    virtual std::optional<QByteArray> readReduceTransparencyOutput() = 0;
    // Flips the setting once; false when the script is missing or could not run.
    virtual bool toggleReduceTransparency() = 0;
};
