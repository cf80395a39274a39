#include "app/LoginItemManager.h"

#include "app/PreferencesManager.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"

#include <QtGlobal>

LoginItemManager& LoginItemManager::shared() {
    static LoginItemManager instance(PreferencesManager::shared(), *Platform::shared().loginItem);
    return instance;
}

LoginItemManager::LoginItemManager(PreferencesManager& pref, LoginItemService& service)
    : m_pref(pref)
    , m_service(service) {}

LoginItemManager::~LoginItemManager() {
    m_pref.removeObservers(this);
}

void LoginItemManager::startObserving() {
    if (m_observing)
        return;
    m_observing = true;
    // The change itself is not read: the setting's current value decides.
    m_pref.addKeyPathObserver(this, "pref.isLaunchOnStartup", [this] { applySetting(); });
}

void LoginItemManager::applySetting() {
    setLaunchAtLogin(m_pref.isLaunchOnStartup());
}

void LoginItemManager::setLaunchAtLogin(bool enabled) {
    if (m_service.isEnabled() == enabled)
        return;
    if (!m_service.setEnabled(enabled))
        qWarning("LoginItemManager: could not turn launch at login %s", enabled ? "on" : "off");
}
