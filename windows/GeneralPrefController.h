#pragma once
// The General pane: start-up, window, assistant and history settings, the first day of the week,
// and the two clear actions of the history store. Showing the pane reads launch at login back from
// the system, and turns the assistant off while the accessibility permission is missing.

#include "windows/ViewController.h"

#include <QStringList>

class QAbstractButton;
class QComboBox;
class SettingsBinder;
struct PreferencesEnvironment;

class GeneralPrefController : public ViewController {
    Q_OBJECT
public:
    GeneralPrefController(const PreferencesEnvironment& environment, SettingsBinder& binder,
                          QWidget* parent = nullptr);

    // The localised day names, Sunday first, fixed when the pane is made.
    const QStringList& daysOfWeek() const { return m_daysOfWeek; }

    void changeShowAssistant(QAbstractButton* sender);
    void clearHistoryLoggingData();
    void clearBatteryUsageData();

protected:
    void viewWillAppear() override;

private:
    const PreferencesEnvironment& m_env;
    SettingsBinder& m_binder;
    QStringList m_daysOfWeek;
};
