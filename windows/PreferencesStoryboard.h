#pragma once
// Makes the preferences window with its panes, in tab order: General, Menu Bar, Notifications,
// Power Saving, Quit Apps and Updates.

#include "windows/PreferencesEnvironment.h"

#include <memory>

class PreferencesViewController;

class PreferencesStoryboard {
public:
    static std::unique_ptr<PreferencesViewController> instantiate(PreferencesEnvironment environment);
};
