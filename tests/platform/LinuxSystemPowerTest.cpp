// Sleep and wake through logind, against python3-dbusmock's logind template on a private bus.

#include "platform/linux/LinuxSystemPower.h"

#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

namespace {

const QString service = "org.freedesktop.login1";
const QString path = "/org/freedesktop/login1";
const QString interface = "org.freedesktop.login1.Manager";

// The reply also carries a user and a process id, which are read but not kept.
struct Inhibitor {
    QString what, who, why, mode;
};

// Lists the locks the mock holds at this moment, as logind sees them, independent of what the
// class under test believes. A reply without arguments gives an empty list.
QList<Inhibitor> inhibitors(PrivateBus& bus) {
    QList<Inhibitor> result;
    const QDBusMessage reply = bus.call(service, path, interface, "ListInhibitors");
    if (reply.arguments().isEmpty())
        return result;
    // Must be const: QDBusArgument picks its reading versions of beginArray() and beginStructure()
    // only on a const object, the others are for writing.
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Inhibitor inhibitor;
        uint uid = 0, pid = 0;
        list.beginStructure();
        // The fields are read in the order logind sends them, four strings and then two numbers;
        // another order would not decode.
        list >> inhibitor.what >> inhibitor.who >> inhibitor.why >> inhibitor.mode >> uid >> pid;
        list.endStructure();
        result << inhibitor;
    }
    list.endArray();
    return result;
}

class LinuxSystemPowerTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without the logind
    // mock.
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(bus.startTemplate("logind", service));
    }
    // logind sends true just before the sleep and false after the resume. The signal goes out
    // through the mock, so it comes from the owner of the logind name.
    bool prepareForSleep(bool start) {
        return bus.emitMockSignal(service, path, interface, "PrepareForSleep", "b", {start});
    }
    PrivateBus bus;
};

TEST_F(LinuxSystemPowerTest, HoldsADelayInhibitorUntilTheSleepIsAllowedAndTakesItAgainOnResume) {
    LinuxSystemPower power(bus.connect("power"));
    ASSERT_TRUE(power.registerForSystemPower());
    ASSERT_TRUE(PrivateBus::waitFor([&] { return inhibitors(bus).size() == 1; }));
    EXPECT_EQ(inhibitors(bus).first().what, "sleep");
    EXPECT_EQ(inhibitors(bus).first().mode, "delay");
    EXPECT_EQ(inhibitors(bus).first().who, "Korvalen");

    int sleeps = 0, wakes = 0;
    // Starts at -1 so that a hook that never ran can be told from one that found no lock, which
    // would be 0.
    qsizetype heldDuringHook = -1;
    QObject::connect(&power, &SystemPower::systemWillSleep, [&] {
        ++sleeps;
        // Counted before the sleep is allowed, since the next line gives the lock up.
        heldDuringHook = inhibitors(bus).size();
        power.allowPowerChange();
    });
    QObject::connect(&power, &SystemPower::systemHasPoweredOn, [&] { ++wakes; });

    ASSERT_TRUE(prepareForSleep(true));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return sleeps == 1; }));
    EXPECT_EQ(heldDuringHook, 1);
    EXPECT_FALSE(power.holdsInhibitor());
    // The object drops its lock at once, but the bus side learns of it only when the file
    // descriptor is closed, so the list has to be polled.
    ASSERT_TRUE(PrivateBus::waitFor([&] { return inhibitors(bus).isEmpty(); }));
    EXPECT_EQ(wakes, 0);

    ASSERT_TRUE(prepareForSleep(false));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return wakes == 1; }));
    EXPECT_TRUE(power.holdsInhibitor());
    ASSERT_TRUE(PrivateBus::waitFor([&] { return inhibitors(bus).size() == 1; }));
    EXPECT_EQ(sleeps, 1);
}

TEST_F(LinuxSystemPowerTest, IgnoresPrepareForSleepFromAnyoneButLogind) {
    LinuxSystemPower power(bus.connect("power"));
    ASSERT_TRUE(power.registerForSystemPower());
    int sleeps = 0;
    QObject::connect(&power, &SystemPower::systemWillSleep, [&] { ++sleeps; });

    // Path, interface, member and argument match the genuine signal; only the sender differs, as
    // this connection doesn't own the logind name.
    QDBusConnection forger = bus.connect("forger");
    QDBusMessage forged = QDBusMessage::createSignal(path, interface, "PrepareForSleep");
    forged << true;
    ASSERT_TRUE(forger.send(forged));
    // A round trip on the same connection makes the bus route the forged signal before what follows.
    forger.interface()->isServiceRegistered(service);
    // A genuine wake afterwards proves the forged sleep had its chance to arrive first.
    int wakes = 0;
    QObject::connect(&power, &SystemPower::systemHasPoweredOn, [&] { ++wakes; });
    ASSERT_TRUE(prepareForSleep(false));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return wakes == 1; }));
    // Had the forged signal been taken, this would be 1. The lock is still held because no sleep
    // was ever allowed.
    EXPECT_EQ(sleeps, 0);
    EXPECT_TRUE(power.holdsInhibitor());
}

// Registration must return false on a connection that was never made, so the caller can tell that
// sleep won't be announced.
TEST(LinuxSystemPower, RegistrationFailsWithoutABus) {
    LinuxSystemPower power(
        QDBusConnection::connectToBus(QString("unix:path=/nonexistent/korvalen-bus"), "nobus"));
    EXPECT_FALSE(power.registerForSystemPower());
    QDBusConnection::disconnectFromBus("nobus");
}

} // namespace
