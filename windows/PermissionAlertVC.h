#pragma once
// The alert that asks the user for the accessibility permission the Dock tile marks need. It is
// run modally; either button ends the modal session and closes the alert, and the second one
// then opens the desktop's accessibility settings.

#include "windows/ViewController.h"

#include <functional>

class PreferencesManager;
class QPushButton;
class UsageReporter;

class PermissionAlertVC : public ViewController {
    Q_OBJECT
public:
    static constexpr const char* permissionAlertEvent = "Permission Alert";

    // `stopModal` ends the application's modal session; `openAccessibilitySettings` opens the
    // desktop's accessibility settings and says whether it could.
    PermissionAlertVC(PreferencesManager& pref, UsageReporter& usage, std::function<void()> stopModal,
                      std::function<bool()> openAccessibilitySettings, QWidget* parent = nullptr);

    void deny();
    void openSystemPreferences();

    QPushButton* denyButton() const { return m_denyButton; }
    QPushButton* openSystemPreferencesButton() const { return m_openSystemPreferencesButton; }

private:
    void sendAction(const char* action);
    void closeWindow();

    PreferencesManager& m_pref;
    UsageReporter& m_usage;
    std::function<void()> m_stopModal;
    std::function<bool()> m_openAccessibilitySettings;
    QPushButton* m_denyButton = nullptr;
    QPushButton* m_openSystemPreferencesButton = nullptr;
};
