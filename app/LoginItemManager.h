#pragma once
// Keeps launch at login in step with the setting isLaunchOnStartup.

class LoginItemService;
class PreferencesManager;

class LoginItemManager {
public:
    // The instance that the composition root installed.
    static LoginItemManager& shared();
    static void setShared(LoginItemManager* instance);

    LoginItemManager(PreferencesManager& pref, LoginItemService& service);
    ~LoginItemManager();
    LoginItemManager(const LoginItemManager&) = delete;
    LoginItemManager& operator=(const LoginItemManager&) = delete;

    // Follows "pref.isLaunchOnStartup" from now on; a second call changes nothing.
    void startObserving();
    // Sets launch at login to the current value of the setting.
    void applySetting();
    void setLaunchAtLogin(bool enabled);

    PreferencesManager& pref() const { return m_pref; }

private:
    PreferencesManager& m_pref;
    LoginItemService& m_service;
    bool m_observing = false;
};
