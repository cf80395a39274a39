#include "powersaving/AppForQuit.h"

#include "foundation/Timer.h"
#include "platform/Workspace.h"
#include "powersaving/AppsManager.h"

#include <QDir>

AppForQuit::AppForQuit(RunningApplicationPtr runningApp)
    : runningApp(std::move(runningApp))
    , m_identityPath(this->runningApp ? identityPath(this->runningApp->bundleURL()) : QString()) {}

AppForQuit::~AppForQuit() {
    cancelTimer();
}

QString AppForQuit::identityPath(const QUrl& bundleURL) {
    if (bundleURL.isEmpty())
        return {};
    const QString path = bundleURL.path(QUrl::FullyDecoded);
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

void AppForQuit::cancelTimer() {
    if (timer)
        timer->invalidate();
    timer.reset();
}

void AppForQuit::performAction(AppsManager& manager) {
    if (runningApp && manager.mayPerform(*this))
        manager.workspace().terminate(runningApp);
    cancelTimer();
    manager.removeAppForQuit(*this);
}

QString AppForQuit::description() const {
    const QString app = runningApp ? QStringLiteral("%1 (pid %2)")
                                         .arg(runningApp->localizedName())
                                         .arg(runningApp->processIdentifier())
                                   : QStringLiteral("nil");
    const QString timerText =
        timer ? QStringLiteral("timer of %1 s").arg(timer->interval()) : QStringLiteral("nil");
    return QStringLiteral("runningApp: ") + app + QStringLiteral(", timer: ") + timerText;
}
