#pragma once
// Reads and flips the desktop's reduce-transparency setting for the power-saving mode.

#include <QByteArray>
#include <optional>

class SystemSettingsService;

class ReduceTransparency {
public:
    // `settings` may be null: the setting is then unavailable.
    explicit ReduceTransparency(SystemSettingsService* settings);

    bool isAvailable() const;
    // Main thread; true when the setting is on, false when off or unreadable.
    bool readSystemSetting();
    // Serial queue; false when the flip could not be made.
    bool toggle();

    // The settings tool's output: newline-trimmed, a base-10 integer, 1 meaning on.
    static std::optional<bool> parseToolOutput(const QByteArray& output);

private:
    SystemSettingsService* m_settings;
};
