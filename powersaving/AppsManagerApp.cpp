/*
 * Shared helpers for the records that quit-apps timers act on: one ends a pending timer, the other
 * describes the record as text, and both accept null pointers.
 */
#include "powersaving/AppsManagerApp.h"

#include "foundation/Timer.h"

void AppsManagerApp::dropTimer(std::shared_ptr<Timer>& timer) {
    // Resetting alone would drop just this reference; a timer still held elsewhere could go on to
    // fire.
    if (timer)
        timer->invalidate();
    timer.reset();
}

QString AppsManagerApp::pendingDescription(const RunningApplicationPtr& runningApp,
                                           const std::shared_ptr<Timer>& timer) {
    const QString app = runningApp ? QStringLiteral("%1 (pid %2)")
                                         .arg(runningApp->localizedName())
                                         .arg(runningApp->processIdentifier())
                                   : QStringLiteral("nil");
    const QString timerText =
        timer ? QStringLiteral("timer of %1 s").arg(timer->interval()) : QStringLiteral("nil");
    return QStringLiteral("runningApp: ") + app + QStringLiteral(", timer: ") + timerText;
}
