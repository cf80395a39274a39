/*
 * Runs one rule's countdown and then its quit, hide or force-quit. The engine attaches an
 * application through startTimer(), which schedules the timer with a weak reference to the rule;
 * performAction() then acts on the attached application. Both end in clear(), which releases the
 * application and the timer together.
 */
#include "powersaving/QuitApp.h"

#include "foundation/Timer.h"
#include "platform/Workspace.h"
#include "powersaving/AppsManager.h"

QuitApp::QuitApp(QString appName, QUrl appUrl, QString appBundleIdentifier, qint64 appQuitMinutes,
                 PowerStateForAction appPowerStateForAction, bool appIsRelaunch, AppAction appAction)
    : appName(std::move(appName))
    , appUrl(std::move(appUrl))
    , appBundleIdentifier(std::move(appBundleIdentifier))
    , appQuitMinutes(appQuitMinutes)
    , appPowerStateForAction(appPowerStateForAction)
    , appIsRelaunch(appIsRelaunch)
    , appAction(appAction) {}

QuitApp::~QuitApp() {
    clear();
}

void QuitApp::startTimer(const RunningApplicationPtr& application, AppsManager& manager) {
    runningApp = application;
    // A pending timer is kept, so a second call changes the target without restarting the
    // countdown: with 10 minutes set and 4 gone, the new application has 6 left.
    if (!timer || !timer->isValid())
        timer = manager.scheduleActionTimer(appQuitMinutes, weak_from_this());
}

void QuitApp::clear() {
    runningApp.reset();
    dropTimer(timer);
}

void QuitApp::performAction(AppsManager& manager) {
    // Keep this rule alive while the workspace call may reach back into the engine.
    const auto self = shared_from_this();
    // A copy, because the workspace call may lead back to clear(), which resets runningApp.
    const RunningApplicationPtr application = runningApp;
    if (application && manager.mayPerform(*this)) {
        // The action is read now, so a change made while the timer was pending applies.
        switch (appAction) {
        case AppAction::quit:
            manager.workspace().terminate(application);
            break;
        case AppAction::hide:
            manager.workspace().hide(application);
            break;
        case AppAction::forceQuit:
            manager.workspace().forceTerminate(application);
            break;
        }
    }
    // Reached also when no action was allowed, so the rule can be scheduled afresh.
    clear();
}

QString QuitApp::description() const {
    return QStringLiteral("appName: ") + appName + QStringLiteral(", appUrl: ") + appUrl.toString() +
           QStringLiteral(", appBundleIdentifier: ") + appBundleIdentifier + QStringLiteral(", ") +
           QStringLiteral("appQuitMinutes: ") + QString::number(appQuitMinutes) +
           QStringLiteral(", appAction: ") + appActionName(appAction) + QStringLiteral(", ") +
           pendingDescription(runningApp, timer);
}
