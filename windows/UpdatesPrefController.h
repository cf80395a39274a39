#pragma once
// The updates pane: the updater's two automatic-update settings and a manual check (shown but
// disabled, with a word on why, where the system's packages bring the updates), the sharing of
// anonymous usage data, and the battery report that the user saves for the maker.

#include "windows/ViewController.h"

#include <QString>

class QAbstractButton;
class QCheckBox;
class SettingsBinder;
struct PreferencesEnvironment;

class UpdatesPrefController : public ViewController {
    Q_OBJECT
public:
    UpdatesPrefController(const PreferencesEnvironment& environment, SettingsBinder& binder,
                          QWidget* parent = nullptr);

    QCheckBox* downloadUpdatesInBackgroundButton() const { return m_downloadUpdatesInBackgroundButton; }
    QCheckBox* checkForUpdatesAutomaticallyButton() const { return m_checkForUpdatesAutomaticallyButton; }

    void checkForUpdates();
    void downloadUpdatesInBackground(QAbstractButton* sender);
    void checkForUpdatesAutomatically(QAbstractButton* sender);
    // Builds the report, offers the save dialog and writes the chosen file; a failed write is
    // told to the user with its reason.
    void generateBatteryReport();
    QString batteryReportText() const;

protected:
    void viewWillAppear() override;

private:
    const PreferencesEnvironment& m_env;
    QCheckBox* m_downloadUpdatesInBackgroundButton = nullptr;
    QCheckBox* m_checkForUpdatesAutomaticallyButton = nullptr;
};
