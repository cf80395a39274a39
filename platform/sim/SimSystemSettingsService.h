#pragma once
// Scriptable desktop settings: records which settings pages were asked for; reduce transparency
// is present and off, and its tool's output is what the stored value says unless a test gives
// the output itself.

#include "platform/SystemSettingsService.h"

#include <mutex>

class SimSystemSettingsService : public SystemSettingsService {
public:
    bool openPowerSettings() override;
    int powerSettingsOpened() const;
    // A machine whose desktop has no power settings page.
    void setHasPowerSettings(bool has);
    bool openNotificationSettings() override;
    int notificationSettingsOpened() const;
    bool openAccessibilitySettings() override;
    int accessibilitySettingsOpened() const;

    bool hasReduceTransparency() const override;
    std::optional<QByteArray> readReduceTransparencyOutput() override;
    bool toggleReduceTransparency() override;

    void setHasReduceTransparency(bool has);
    void setReduceTransparency(bool on);
    bool reduceTransparency() const;
    // nullopt: the tool's output follows the stored value ("1\n" or "0\n").
    void setToolOutput(std::optional<QByteArray> output);
    void setToggleFails(bool fails);
    int toggles() const;

private:
    mutable std::mutex m_mutex;
    bool m_has = true;
    bool m_on = false;
    std::optional<QByteArray> m_output;
    bool m_toggleFails = false;
    int m_toggles = 0;
    int m_powerOpened = 0;
    int m_notificationsOpened = 0;
    int m_accessibilityOpened = 0;
    bool m_hasPower = true;
};
