/*
 * Builds the preferences window: it moves the environment to the heap, makes one binder over its
 * settings, hands both to the window to keep, then adds the panes, which are given plain
 * references to the two.
 */
#include "windows/PreferencesStoryboard.h"

#include "foundation/Localization.h"
#include "windows/GeneralPrefController.h"
#include "windows/MenuBarPrefController.h"
#include "windows/NotificationsPrefController.h"
#include "windows/PreferencesViewController.h"
#include "windows/QuitAppsPrefController.h"
#include "windows/SavePowerPrefController.h"
#include "windows/SettingsBinder.h"
#include "windows/UpdatesPrefController.h"

std::unique_ptr<PreferencesViewController>
PreferencesStoryboard::instantiate(PreferencesEnvironment environment) {
    auto window = std::make_unique<PreferencesViewController>();
    auto env = std::make_shared<PreferencesEnvironment>(std::move(environment));
    auto binder = std::make_shared<SettingsBinder>(env->defaults, env->pref, env->transformers);
    // Both are retained before any pane is made; the window's destructor deletes the panes first
    // and lets go of these afterwards, so the panes' references stay valid until then.
    window->retain(env);
    window->retain(binder);
    window->addTabViewItem(new GeneralPrefController(*env, *binder), Localization::text("General"));
    window->addTabViewItem(new MenuBarPrefController(*env, *binder), Localization::text("Menu Bar"));
    window->addTabViewItem(new NotificationsPrefController(*env, *binder),
                           Localization::text("Notifications"));
    window->addTabViewItem(new SavePowerPrefController(*env, *binder), Localization::text("Power Saving"));
    window->addTabViewItem(new QuitAppsPrefController(*env, *binder), Localization::text("Quit Apps"));
    window->addTabViewItem(new UpdatesPrefController(*env, *binder), Localization::text("Updates"));
    return window;
}
