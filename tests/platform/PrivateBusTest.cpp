// The tests' private bus starts nothing of the machine: a name that no mock owns stays unknown even
// where the machine has a service file that would start a program for it.

#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

const QString plantedName = "com.korvalen.test.Planted";

TEST(PrivateBus, ActivatesNoServiceOfTheMachine) {
    // The user's own service folder, one of those a session bus reads (here the test's throw-away one).
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + "/dbus-1/services";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile service(folder + "/" + plantedName + ".service");
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write(QString("[D-BUS Service]\nName=%1\nExec=/bin/false\n").arg(plantedName).toUtf8());
    service.close();

    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QDBusMessage names = bus.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus", "ListActivatableNames");
    service.remove();
    ASSERT_EQ(names.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(names.arguments().value(0).toStringList().join(' ').toStdString(), "org.freedesktop.DBus");

    const QDBusMessage reply = bus.call(plantedName, "/", "org.freedesktop.DBus.Peer", "Ping");
    EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.ServiceUnknown");
}

} // namespace
