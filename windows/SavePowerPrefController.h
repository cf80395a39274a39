#pragma once
// The power-saving pane: which radios the power-saving mode switches off, whether it asks first,
// and reduce transparency. Showing the pane turns reduce transparency off while the accessibility
// permission is missing.

#include "windows/ViewController.h"

class QAbstractButton;
class SettingsBinder;
struct PreferencesEnvironment;

class SavePowerPrefController : public ViewController {
    Q_OBJECT
public:
    SavePowerPrefController(const PreferencesEnvironment& environment, SettingsBinder& binder,
                            QWidget* parent = nullptr);

    void changeReduceTransparency(QAbstractButton* sender);

protected:
    void viewWillAppear() override;

private:
    const PreferencesEnvironment& m_env;
};
