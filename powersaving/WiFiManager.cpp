/*
 * Passes a power switch to the Wi-Fi service, failing quietly without an interface and with a
 * logged warning when the switch fails.
 */
#include "powersaving/WiFiManager.h"

#include "foundation/Logging.h"
#include "platform/WiFiService.h"

#include <QDebug>

WiFiManager::WiFiManager(WiFiService& wifi)
    : m_wifi(wifi) {}

bool WiFiManager::setPower(bool on) {
    if (!m_wifi.hasInterface())
        return false;
    if (m_wifi.setPower(on))
        return true;
    qCWarning(lcPowerSaving) << "Switching Wi-Fi" << (on ? "on" : "off") << "failed";
    return false;
}
