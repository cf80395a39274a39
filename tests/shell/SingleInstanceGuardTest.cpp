#include "shell/SingleInstanceGuard.h"

#include "AppDelegateKit.h"

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <barrier>
#include <gtest/gtest.h>

namespace {

class SingleInstanceGuardTest : public ::testing::Test {
protected:
    QString socketPath() const { return dir.path() + "/korvalen.socket"; }
    QTemporaryDir dir;
};

TEST_F(SingleInstanceGuardTest, ASecondLaunchHandsTheReopenToTheRunningInstance) {
    AppDelegateKit kit;
    kit.defaults.set("isNotFirstRun", true);
    kit.defaults.set("isNotQuitApplication", true);
    AppDelegate delegate(kit.environment());
    delegate.setup();
    ASSERT_EQ(delegate.mainWindow(), nullptr);

    SingleInstanceGuard running(socketPath());
    ASSERT_TRUE(running.claim());
    EXPECT_TRUE(running.isPrimary());
    QObject::connect(&running, &SingleInstanceGuard::reopenRequested, &delegate,
                     [&] { delegate.applicationShouldHandleReopen(delegate.hasVisibleWindows()); });

    SingleInstanceGuard second(socketPath());
    EXPECT_FALSE(second.claim());
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.mainWindow() != nullptr; }));
}

TEST_F(SingleInstanceGuardTest, AStaleSocketFromACrashedInstanceIsTakenOver) {
    QFile stale(socketPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstanceGuard guard(socketPath());
    EXPECT_TRUE(guard.claim());
    EXPECT_TRUE(guard.isPrimary());
}

// Two launches at the same moment (a double click on the launcher): exactly one of them runs.
TEST_F(SingleInstanceGuardTest, OfTwoSimultaneousLaunchesOneRuns) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const QString path = socketPath() + QString::number(round);
        std::barrier start(2);
        // Each launch keeps its guard until both have claimed, as two running processes would.
        std::barrier claimed(2);
        std::atomic<int> primaries{0};
        auto launch = [&] {
            SingleInstanceGuard guard(path);
            start.arrive_and_wait();
            if (guard.claim())
                ++primaries;
            claimed.arrive_and_wait();
        };
        std::unique_ptr<QThread> first(QThread::create(launch));
        std::unique_ptr<QThread> second(QThread::create(launch));
        first->start();
        second->start();
        first->wait();
        second->wait();
        EXPECT_EQ(primaries.load(), 1);
    }
}

TEST_F(SingleInstanceGuardTest, AnythingButTheReopenRequestIsIgnored) {
    SingleInstanceGuard running(socketPath());
    ASSERT_TRUE(running.claim());
    int reopens = 0;
    QObject::connect(&running, &SingleInstanceGuard::reopenRequested, [&] { ++reopens; });
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write("quit!!\n");
    socket.flush();
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(reopens, 0);
}

} // namespace
