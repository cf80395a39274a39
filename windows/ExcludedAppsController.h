#pragma once
// The content of the excluded-apps sheet: the list editor over the excluded applications and a
// button that closes the sheet.

#include "windows/ViewController.h"

class AppListController;
struct PreferencesEnvironment;

class ExcludedAppsController : public ViewController {
    Q_OBJECT
public:
    explicit ExcludedAppsController(const PreferencesEnvironment& environment, QWidget* parent = nullptr);

    AppListController* appListController() const { return m_list; }
    // Ends the sheet this pane is shown in.
    void closeExcludeAppsWithOk();

private:
    AppListController* m_list = nullptr;
};
