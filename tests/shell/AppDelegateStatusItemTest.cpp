// The whole application on the simulated laptop, with the desktop's status area (our own
// StatusNotifierItem on a private bus with a watcher): the item's label follows the battery.
#include "AppDelegateKit.h"
#include "platform/linux/LinuxStatusBarService.h"
#include "platform/sim/SimPowerSourceService.h"
#include "support/PrivateBus.h"
#include "support/SharedManualClock.h"

#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString watcherName = "org.kde.StatusNotifierWatcher";

TEST(AppDelegateStatusItem, DesktopItemFollowsTheSimBattery) {
    // The order matters: the bus must run before the watcher can join it, and the watcher must be
    // there before the application registers its status item.
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));
    SharedManualClock clock;
    // A desktop whose host draws the label, where the title can be read back as text.
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    const auto restoreDesktop = qScopeGuard([desktop] { qputenv("XDG_CURRENT_DESKTOP", desktop); });

    QTemporaryDir data;
    AppDelegateKit kit;
    // Only the status bar service is replaced by the desktop one; the battery remains simulated.
    // This has to happen before environment() is called and the delegate is built.
    kit.platform->statusBar = std::make_unique<LinuxStatusBarService>(bus.address());
    kit.defaults.set("isNotQuitApplication", true);
    kit.defaults.set("isNotFirstRun", true);
    auto delegate =
        std::make_unique<AppDelegate>(kit.environment(AppDelegateKit::shippedDefaults, data.path()));
    delegate->applicationDidFinishLaunching();

    QString item;
    // The predicate also stores its result: the first argument of the first registration call is
    // kept in item and later serves as the destination of the property calls.
    ASSERT_TRUE(PrivateBus::waitFor([&] {
        const auto calls = bus.mockCalls(watcherName, "/StatusNotifierWatcher", "RegisterStatusNotifierItem");
        if (!calls.isEmpty() && !calls.first().isEmpty())
            item = calls.first().first().toString();
        return !item.isEmpty();
    }));
    // Asked without blocking: the item answers from this thread.
    QDBusConnection probe = bus.connect("probe");
    // Sends one property request and processes events until it is answered. An error, a timeout or
    // an empty reply gives an empty string, so a comparison simply fails and the surrounding
    // waitFor asks again.
    const auto label = [&] {
        QDBusMessage get = QDBusMessage::createMethodCall(item, "/StatusNotifierItem",
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("XAyatanaLabel");
        QDBusPendingCall pending = probe.asyncCall(get, 5000);
        PrivateBus::waitFor([&] { return pending.isFinished(); });
        const QDBusMessage reply = pending.reply();
        // The property value arrives wrapped in a D-Bus variant, so it is first taken out as a
        // QDBusVariant and then turned into text.
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                   ? reply.arguments().first().value<QDBusVariant>().variant().toString()
                   : QString();
    };
    // The expected label ends in a space, which is part of the comparison: a charge of 80 reads
    // "80% ".
    EXPECT_TRUE(PrivateBus::waitFor([&] { return label() == "80% "; })) << label().toStdString();

    auto& power = static_cast<SimPowerSourceService&>(*kit.platform->powerSources);
    // Only the simulated reading changes, from 80 to 42. The label must follow through the running
    // application, with no call to the status item from here.
    power.setLaptop(42, false, false);
    EXPECT_TRUE(PrivateBus::waitFor([&] { return label() == "42% "; })) << label().toStdString();

    delegate->applicationWillTerminate();
    // Destroys the delegate while the bus, the kit and the probe connection all still exist.
    delegate.reset();
}

} // namespace
