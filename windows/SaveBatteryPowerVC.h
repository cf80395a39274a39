#pragma once
// The main window's power-saving page: the measures the power-saving mode takes on battery, each
// with an icon saying whether the user switched it on, and the way to the preferences where they
// are switched. It shows the settings and changes none.

#include "windows/ViewController.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class PreferencesManager;
class QPushButton;
class QTableWidget;
class UsageReporter;
class UserDefaults;

class SaveBatteryPowerVC : public ViewController {
    Q_OBJECT
public:
    static constexpr const char* enabledImage = "SavePowerItemEnabled";
    static constexpr const char* disabledImage = "SavePowerItem";

    // `showPreferences` opens the preferences window or brings it forward.
    SaveBatteryPowerVC(PreferencesManager& pref, UserDefaults& defaults, UsageReporter& reporter,
                       std::function<void()> showPreferences, QWidget* parent = nullptr);
    ~SaveBatteryPowerVC() override;

    QPushButton* preferencesButton() const { return m_preferencesButton; }
    QTableWidget* tableView() const { return m_tableView; }
    // (setting key, title) per row.
    const QList<std::pair<QString, QString>>& strings() const { return m_strings; }
    // The image a row shows; empty for a row without a view.
    QString imageNameOfRow(int row) const;

    void showPreferences();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void reloadData();

    PreferencesManager& m_pref;
    UserDefaults& m_defaults;
    UsageReporter& m_reporter;
    std::function<void()> m_showPreferences;
    QPushButton* m_preferencesButton = nullptr;
    QTableWidget* m_tableView = nullptr;
    QList<std::pair<QString, QString>> m_strings;
};
