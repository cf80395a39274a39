#pragma once
// The quit-apps pane: quit all open applications after some minutes (optionally only on battery
// or in flight mode, leaving the excluded applications alone), or only the applications of the
// rules list below.

#include "windows/ViewController.h"

class AppListController;
class QAbstractButton;
class QLineEdit;
class QRadioButton;
class SettingsBinder;
struct PreferencesEnvironment;

class QuitAppsPrefController : public ViewController {
    Q_OBJECT
public:
    static constexpr qint64 quitAllApplicationsTag = 0;

    QuitAppsPrefController(const PreferencesEnvironment& environment, SettingsBinder& binder,
                           QWidget* parent = nullptr);
    ~QuitAppsPrefController() override;

    QRadioButton* quitAllApplications() const { return m_quitAllApplications; }
    QRadioButton* onlySelectedApplications() const { return m_onlySelectedApplications; }
    QLineEdit* minutesTextField() const { return m_minutesTextField; }
    AppListController* appListController() const { return m_list; }

    void quitModeDidChange(QAbstractButton* sender);
    // Reschedules the quit-all timers with the minutes the settings store now holds.
    void minutesDidChange();
    // Opens the excluded-apps sheet over the preferences window.
    void showExcludedApps();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void setRadios();

    const PreferencesEnvironment& m_env;
    QRadioButton* m_quitAllApplications = nullptr;
    QRadioButton* m_onlySelectedApplications = nullptr;
    QLineEdit* m_minutesTextField = nullptr;
    AppListController* m_list = nullptr;
};
