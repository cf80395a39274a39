/*
 * Ties a running application to the timer that will quit it. When the timer runs out,
 * performAction asks the manager whether quitting is still allowed, terminates the application if
 * so, and takes itself off the manager's list.
 */
#include "powersaving/AppForQuit.h"

#include "foundation/Timer.h"
#include "platform/Workspace.h"
#include "powersaving/AppsManager.h"

#include <QDir>

// The parameter has been moved from when the path is worked out, so this-> is needed to reach the
// member.
AppForQuit::AppForQuit(RunningApplicationPtr runningApp)
    : runningApp(std::move(runningApp))
    , m_identityPath(this->runningApp ? identityPath(this->runningApp->bundleURL()) : QString()) {}

AppForQuit::~AppForQuit() {
    cancelTimer();
}

QString AppForQuit::identityPath(const QUrl& bundleURL) {
    if (bundleURL.isEmpty())
        return {};
    // Decoding and cleaning make spellings of one path equal: "/opt/My%20App/" and "/opt/My App"
    // both give "/opt/My App".
    const QString path = bundleURL.path(QUrl::FullyDecoded);
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

void AppForQuit::cancelTimer() {
    dropTimer(timer);
}

void AppForQuit::performAction(AppsManager& manager) {
    if (runningApp && manager.mayPerform(*this))
        manager.workspace().terminate(runningApp);
    // Done even after a refusal, so a later scan can schedule the application afresh.
    cancelTimer();
    manager.removeAppForQuit(*this);
}

QString AppForQuit::description() const {
    return pendingDescription(runningApp, timer);
}
