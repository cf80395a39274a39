// The built application on the simulated laptop puts its status item on the desktop: with a
// StatusNotifierItem watcher on the session bus, the item registers and its label carries the
// sim battery's charge.
#include "KorvalenBinary.h"
#include "support/PrivateBus.h"

#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString watcherName = "org.kde.StatusNotifierWatcher";

TEST(KorvalenBinaryStatusItem, SimPlatformRegistersItsItemWithTheWatcher) {
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.startTemplate(KORVALEN_FIXTURES "/statusbar/status_notifier_watcher.py", watcherName));

    QTemporaryDir home;
    QProcessEnvironment env = KorvalenBinary::environment(home.path());
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    // A desktop whose host draws the label, where the title can be read back as text.
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    QProcess app;
    KorvalenBinary::start(app, env);
    ASSERT_TRUE(app.waitForStarted(10000));

    QString item;
    const bool registered = PrivateBus::waitFor(
        [&] {
            const auto calls =
                bus.mockCalls(watcherName, "/StatusNotifierWatcher", "RegisterStatusNotifierItem");
            if (!calls.isEmpty() && !calls.first().isEmpty())
                item = calls.first().first().toString();
            return !item.isEmpty();
        },
        15000);
    QString label;
    if (registered) {
        PrivateBus::waitFor(
            [&] {
                const QDBusMessage reply =
                    bus.call(item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                             {"org.kde.StatusNotifierItem", "XAyatanaLabel"});
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    label = reply.arguments().first().value<QDBusVariant>().variant().toString();
                return label.contains("%");
            },
            10000);
    }
    app.terminate();
    app.waitForFinished(10000);
    ASSERT_TRUE(registered) << app.readAll().toStdString();
    // The sim laptop starts on battery at 80 %.
    EXPECT_TRUE(label.contains("80%")) << label.toStdString();
}

} // namespace
