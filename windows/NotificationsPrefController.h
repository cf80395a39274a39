#pragma once
// The notifications pane: which battery notifications are sent, at which levels and temperature
// limits, and a button that opens the desktop's own notification settings.

#include "windows/ViewController.h"

class QLineEdit;
class SettingsBinder;
struct PreferencesEnvironment;

class NotificationsPrefController : public ViewController {
    Q_OBJECT
public:
    NotificationsPrefController(const PreferencesEnvironment& environment, SettingsBinder& binder,
                                QWidget* parent = nullptr);

    QLineEdit* batTempLessThanValue() const { return m_batTempLessThanValue; }
    QLineEdit* batTempMoreThanValue() const { return m_batTempMoreThanValue; }

    // Opens the desktop's notification settings, or says why it cannot.
    void showSystemPreferences();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    const PreferencesEnvironment& m_env;
    SettingsBinder& m_binder;
    QLineEdit* m_batTempLessThanValue = nullptr;
    QLineEdit* m_batTempMoreThanValue = nullptr;
};
