#include "foundation/BundleInfo.h"
#include "foundation/QueueManager.h"
#include "platform/Platform.h"
#include "platform/linux/LinuxStatusBarService.h"
#include "shell/AppDelegate.h"
#include "shell/SingleInstanceGuard.h"
#include "shell/TerminationSignalHandler.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(BundleInfo::name());
    QApplication::setApplicationVersion(BundleInfo::version());
    QApplication::setDesktopFileName("com.korvalen.Korvalen");
    // Whether the last window closing quits is the delegate's answer, not Qt's.
    QApplication::setQuitOnLastWindowClosed(false);

    TerminationSignalHandler terminationSignals([](int) { QCoreApplication::quit(); });

    // A second launch hands the reopen to the running instance; that is also how the application
    // is reached again while it shows neither window nor status item.
    SingleInstanceGuard instance;
    if (!instance.claim())
        return 0;

    std::unique_ptr<Platform> platform =
        Platform::create(Platform::kindFromArguments(QApplication::arguments()));
    // The simulated laptop still needs its status item on this desktop: it is the way into the
    // drop-down window, and what the application shows while no window is open.
    if (platform->kind == Platform::Kind::Sim)
        platform->statusBar = std::make_unique<LinuxStatusBarService>();
    Platform::setShared(platform.get());

    int status = 0;
    {
        AppDelegate delegate(AppDelegate::standardEnvironment(*platform));
        QTimer::singleShot(0, &delegate, [&delegate, &instance] {
            delegate.applicationDidFinishLaunching();
            // Reopen requests count from the end of launching on; one that came earlier is
            // answered by the launch itself.
            QObject::connect(&instance, &SingleInstanceGuard::reopenRequested, &delegate, [&delegate] {
                delegate.applicationShouldHandleReopen(delegate.hasVisibleWindows());
            });
            qInfo("Korvalen: running");
        });
        status = QApplication::exec();
        delegate.applicationWillTerminate();
    }
    QueueManager::shared().shutdown();
    Platform::setShared(nullptr);
    return status;
}
