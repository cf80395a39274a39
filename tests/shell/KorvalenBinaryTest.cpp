#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The built application, run as a user would, in a throw-away home and runtime folder.
class KorvalenBinaryTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = home.path() + "/" + var;
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.insert(var, path);
        }
        env.insert("HOME", home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        environment = env;
    }

    std::unique_ptr<QProcess> start() {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(KORVALEN_BINARY_DIR "/korvalen", {"--platform=sim"});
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
