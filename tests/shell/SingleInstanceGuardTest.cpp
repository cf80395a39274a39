#include "shell/SingleInstanceGuard.h"

#include "AppDelegateKit.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <barrier>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

using Claim = SingleInstanceGuard::Claim;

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
    ASSERT_EQ(running.claim(), Claim::Primary);
    EXPECT_TRUE(running.isPrimary());
    QObject::connect(&running, &SingleInstanceGuard::reopenRequested, &delegate,
                     [&] { delegate.applicationShouldHandleReopen(delegate.hasVisibleWindows()); });

    // The second launch waits for the running one's answer, which its event loop gives.
    std::atomic<std::optional<Claim>> second;
    std::unique_ptr<QThread> launch(QThread::create([&] {
        SingleInstanceGuard guard(socketPath());
        second = guard.claim();
        EXPECT_FALSE(guard.isPrimary());
        EXPECT_EQ(guard.runningPid(), qint64(::getpid()));
    }));
    launch->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return launch->isFinished(); }, 5000));
    EXPECT_EQ(second.load(), Claim::HandedOff);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.mainWindow() != nullptr; }));
}

TEST_F(SingleInstanceGuardTest, AStaleSocketFromACrashedInstanceIsTakenOver) {
    QFile stale(socketPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstanceGuard guard(socketPath());
    EXPECT_EQ(guard.claim(), Claim::Primary);
    EXPECT_TRUE(guard.isPrimary());
}

// A stopped or hung instance still has its socket take the request; without its answer the new
// launch names it instead of exiting as if it had been handed the reopen.
TEST_F(SingleInstanceGuardTest, AnInstanceThatDoesNotAnswerIsNamed) {
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(socketPath()));
    SingleInstanceGuard guard(socketPath());
    EXPECT_EQ(guard.claim(), Claim::NotResponding);
    EXPECT_FALSE(guard.isPrimary());
    EXPECT_EQ(guard.runningPid(), qint64(::getpid()));
}

// Two launches at the same moment (a double click on the launcher): exactly one of them runs.
TEST_F(SingleInstanceGuardTest, OfTwoSimultaneousLaunchesOneRuns) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const QString path = socketPath() + QString::number(round);
        std::barrier start(2);
        // Each launch keeps its guard, answering, until both have claimed, as two running
        // processes would.
        std::atomic<int> claimed{0};
        std::atomic<int> primaries{0};
        auto launch = [&] {
            SingleInstanceGuard guard(path);
            start.arrive_and_wait();
            if (guard.claim() == Claim::Primary)
                ++primaries;
            ++claimed;
            while (claimed.load() < 2)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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
    ASSERT_EQ(running.claim(), Claim::Primary);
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
