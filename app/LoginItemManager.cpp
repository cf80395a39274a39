/*
 * Carries a stored setting over to the platform's login item. A change calls applySetting, which
 * reads the current value and passes it to setLaunchAtLogin. Starting to observe applies nothing
 * by itself, so the first alignment needs a change or a direct call of applySetting.
 */
#include "app/LoginItemManager.h"

#include "app/PreferencesManager.h"
#include "foundation/Logging.h"
#include "foundation/SharedInstance.h"
#include "platform/LoginItemService.h"

#include <QtGlobal>

namespace {
constinit SharedInstance<LoginItemManager> installedLoginItemManager("LoginItemManager");
}

LoginItemManager& LoginItemManager::shared() {
    return installedLoginItemManager.required();
}

void LoginItemManager::setShared(LoginItemManager* instance) {
    installedLoginItemManager.installOrReset(instance);
}

LoginItemManager::LoginItemManager(PreferencesManager& pref, LoginItemService& service)
    : m_pref(pref)
    , m_service(service) {}

LoginItemManager::~LoginItemManager() {
    // The registered handler captures this and has to go first. The preferences must therefore
    // outlive this manager.
    m_pref.removeObservers(this);
}

void LoginItemManager::startObserving() {
    if (m_observing)
        return;
    m_observing = true;
    // The change itself is not read: the setting's current value decides.
    m_pref.addKeyPathObserver(this, PreferencesManager::KeyPath::isLaunchOnStartup,
                              [this] { applySetting(); });
}

void LoginItemManager::applySetting() {
    setLaunchAtLogin(m_pref.isLaunchOnStartup());
}

void LoginItemManager::setLaunchAtLogin(bool enabled) {
    // The service is written to only when its state differs.
    if (m_service.isEnabled() == enabled)
        return;
    // A failure is only logged: the setting keeps its value, and the next applySetting tries
    // again.
    if (!m_service.setEnabled(enabled))
        qCWarning(lcLoginItem, "LoginItemManager: could not turn launch at login %s", enabled ? "on" : "off");
}
