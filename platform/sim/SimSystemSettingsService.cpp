#include "platform/sim/SimSystemSettingsService.h"

bool SimSystemSettingsService::openPowerSettings() {
    if (!m_hasPower)
        return false;
    ++m_powerOpened;
    return true;
}
