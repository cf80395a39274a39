#include "KorvalenBinary.h"

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The built application, run as a user would, in a throw-away home and runtime folder.
class KorvalenBinaryTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { environment = KorvalenBinary::environment(home.path()); }

    std::unique_ptr<QProcess> start() {
        auto process = std::make_unique<QProcess>();
        KorvalenBinary::start(*process, environment);
        return process;
    }

    static bool waitForOutput(QProcess& process, QByteArray& output, const QByteArray& line) {
        while (!output.contains(line)) {
            if (!process.waitForReadyRead(10000))
                return false;
            output += process.readAll();
        }
        return true;
    }

    QTemporaryDir home;
    QProcessEnvironment environment;
};

TEST_P(KorvalenBinaryTest, RunsUntilTheSignalThenShutsDownAndExitsZero) {
    auto running = start();
    QByteArray output;
    ASSERT_TRUE(waitForOutput(*running, output, "Korvalen: running")) << output.toStdString();

    // A second launch hands over and exits at once; the first keeps running.
    auto second = start();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(second->readAll().contains("Korvalen: running"));
    EXPECT_EQ(running->state(), QProcess::Running);

    ::kill(pid_t(running->processId()), GetParam());
    ASSERT_TRUE(running->waitForFinished(10000));
    output += running->readAll();
    EXPECT_EQ(running->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running->exitCode(), 0);
    EXPECT_TRUE(output.contains("Korvalen: shutting down")) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, KorvalenBinaryTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

} // namespace
