#pragma once
// One rule of the quit-apps list: quit, hide or force-quit one application (identified by its
// bundle URL) once it has been out of the front for its minutes. Shared by reference; two rules
// are the same rule when their URLs are equal.

#include "platform/RunningApplication.h"
#include "powersaving/AppAction.h"
#include "powersaving/AppsManagerApp.h"
#include "powersaving/PowerStateForAction.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <memory>

class Timer;

class QuitApp : public AppsManagerApp, public std::enable_shared_from_this<QuitApp> {
public:
    QuitApp(QString appName, QUrl appUrl, QString appBundleIdentifier, qint64 appQuitMinutes = 10,
            PowerStateForAction appPowerStateForAction = PowerStateForAction::always,
            bool appIsRelaunch = false, AppAction appAction = AppAction::quit);
    ~QuitApp() override;

    QString appName;
    QUrl appUrl;
    QString appBundleIdentifier;
    qint64 appQuitMinutes;
    PowerStateForAction appPowerStateForAction;
    bool appIsRelaunch;
    AppAction appAction;
    // Engine state, never stored: the application the pending timer will act on, and the timer.
    RunningApplicationPtr runningApp;
    std::shared_ptr<Timer> timer;

    // Attaches `application` (or none); schedules a timer of the rule's minutes unless one is
    // already pending.
    void startTimer(const RunningApplicationPtr& application, AppsManager& manager);
    // Releases the application and cancels the timer.
    void clear();
    void performAction(AppsManager& manager) override;

    QString description() const;

    bool operator==(const QuitApp& other) const { return appUrl == other.appUrl; }
};

using QuitAppPtr = std::shared_ptr<QuitApp>;

inline size_t qHash(const QuitApp& app, size_t seed = 0) {
    return qHash(app.appUrl, seed);
}
