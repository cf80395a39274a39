#pragma once
// Records which settings pages were asked for.

#include "platform/SystemSettingsService.h"

class SimSystemSettingsService : public SystemSettingsService {
public:
    bool openPowerSettings() override;

    int powerSettingsOpened() const { return m_powerOpened; }
    // A machine whose desktop has no power settings page.
    void setHasPowerSettings(bool has) { m_hasPower = has; }

private:
    int m_powerOpened = 0;
    bool m_hasPower = true;
};
