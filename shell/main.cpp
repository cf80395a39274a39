#include "foundation/BundleInfo.h"
#include "foundation/Logging.h"
#include "foundation/QueueManager.h"
#include "platform/Platform.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/LinuxStatusBarService.h"
#include "platform/sim/SimPlatform.h"
#include "shell/AppDelegate.h"
#include "shell/ShutdownWatchdog.h"
#include "shell/SingleInstanceGuard.h"
#include "shell/TerminationSignalHandler.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(BundleInfo::name());
    QApplication::setApplicationVersion(BundleInfo::version());
    QApplication::setDesktopFileName("com.korvalen.Korvalen");
    // The installed theme's icon where there is one; ours from the resources otherwise.
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("com.korvalen.Korvalen"),
                         QIcon(QStringLiteral(":/images/com.korvalen.Korvalen.svg"))));
    // Whether the last window closing quits is the delegate's answer, not Qt's.
    QApplication::setQuitOnLastWindowClosed(false);

    TerminationSignalHandler terminationSignals([](int) { QCoreApplication::quit(); });

    // A second launch hands the reopen to the running instance; that is also how the application
    // is reached again while it shows neither window nor status item.
    SingleInstanceGuard instance;
    switch (instance.claim()) {
    case SingleInstanceGuard::Claim::Primary:
        break;
    case SingleInstanceGuard::Claim::HandedOff:
        return 0;
    case SingleInstanceGuard::Claim::NotResponding:
        std::fprintf(stderr,
                     "Korvalen: another instance (pid %lld) is running but not responding; end it "
                     "(kill %lld) and start Korvalen again.\n",
                     static_cast<long long>(instance.runningPid()),
                     static_cast<long long>(instance.runningPid()));
        return 1;
    }

    const Platform::Kind kind = Platform::kindFromArguments(QApplication::arguments());
    std::unique_ptr<Platform> platform =
        kind == Platform::Kind::Sim ? SimPlatform::create() : LinuxPlatform::create();
    // The simulated laptop still needs its status item on this desktop: it is the way into the
    // drop-down window, and what the application shows while no window is open.
    if (platform->kind == Platform::Kind::Sim)
        platform->statusBar = std::make_unique<LinuxStatusBarService>();
    Platform::setShared(platform.get());

    int status = 0;
    ShutdownWatchdog watchdog;
    {
        AppDelegate delegate(AppDelegate::standardEnvironment(*platform));
        QTimer::singleShot(0, &delegate, [&delegate, &instance] {
            delegate.applicationDidFinishLaunching();
            // Reopen requests count from the end of launching on; one that came earlier is
            // answered by the launch itself.
            QObject::connect(&instance, &SingleInstanceGuard::reopenRequested, &delegate, [&delegate] {
                delegate.applicationShouldHandleReopen(delegate.hasVisibleWindows());
            });
            qCInfo(lcShell, "Korvalen: running");
        });
        status = QApplication::exec();
        delegate.applicationWillTerminate();
        // From here on only background work is waited for: reads in flight, queued writes.
        watchdog.arm(std::chrono::seconds(3), status);
    }
    QueueManager::shared().shutdown();
    Platform::setShared(nullptr);
    return status;
}
