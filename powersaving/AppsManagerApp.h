#pragma once
// A record that a quit-apps timer acts on when it fires: a rule of the quit-apps list or an
// application scheduled by the quit-all mode.

#include "platform/RunningApplication.h"

#include <QMetaType>
#include <QString>
#include <memory>

class AppsManager;
class Timer;

class AppsManagerApp {
public:
    virtual ~AppsManagerApp() = default;
    virtual void performAction(AppsManager& manager) = 0;

protected:
    // Invalidates and drops the pending timer, if there is one.
    static void dropTimer(std::shared_ptr<Timer>& timer);
    // "runningApp: <name> (pid <pid>), timer: timer of <interval> s", with "nil" for either one
    // missing.
    static QString pendingDescription(const RunningApplicationPtr& runningApp,
                                      const std::shared_ptr<Timer>& timer);
};

// What a quit-apps timer carries as its user information. Weak, so a timer never keeps a record
// alive that its list has dropped.
using AppsManagerAppRef = std::weak_ptr<AppsManagerApp>;
Q_DECLARE_METATYPE(AppsManagerAppRef)
