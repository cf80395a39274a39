#include "KorvalenBinary.h"

#include "foundation/PropertyList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

    KorvalenBinary::signal(*running, GetParam());
    ASSERT_TRUE(running->waitForFinished(10000));
    output += running->readAll();
    EXPECT_EQ(running->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running->exitCode(), 0);
    EXPECT_TRUE(output.contains("Korvalen: shutting down")) << output.toStdString();
    // The quit routine synchronised the settings.
    const auto settings =
        PropertyList::readFile(home.path() + "/XDG_CONFIG_HOME/com.korvalen.Korvalen/Korvalen.plist");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->toMap().value("isNotFirstRun"), QVariant(true));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, KorvalenBinaryTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const auto& info) {
        return std::string(info.param == SIGTERM ? "SIGTERM" : info.param == SIGINT ? "SIGINT" : "SIGHUP");
    });

class KorvalenHostileBinaryTest : public KorvalenBinaryTest {};

// A stopped instance still takes the hand-off; the new launch names it and fails instead of
// exiting 0 in silence.
TEST_F(KorvalenHostileBinaryTest, ASecondLaunchNamesAStoppedInstance) {
    auto running = start();
    QByteArray output;
    ASSERT_TRUE(waitForOutput(*running, output, "Korvalen: running")) << output.toStdString();
    const pid_t pid = pid_t(running->processId());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGSTOP);
    auto second = start();
    const bool finished = second->waitForFinished(10000);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(finished);
    const QByteArray said = second->readAll();
    EXPECT_NE(second->exitCode(), 0);
    EXPECT_TRUE(said.contains("not responding")) << said.toStdString();
    EXPECT_TRUE(said.contains(QByteArray::number(pid))) << said.toStdString();
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(running->waitForFinished(10000));
    EXPECT_EQ(running->exitCode(), 0);
}

// A pipe where the history version file belongs and a settings file nested 40,000 levels deep:
// the program starts, says what it kept aside, and ends on SIGTERM within the shutdown's bound.
TEST_F(KorvalenHostileBinaryTest, StartsAndQuitsAmongPipesAndCraftedFiles) {
    const QString config = home.path() + "/XDG_CONFIG_HOME/com.korvalen.Korvalen";
    const QString data = home.path() + "/XDG_DATA_HOME/com.korvalen.Korvalen";
    for (const QString& folder : {config, data})
        QDir().mkpath(folder);
    ASSERT_EQ(::mkfifo(QFile::encodeName(data + "/version").constData(), 0600), 0);
    QFile settings(config + "/Korvalen.plist");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("<plist>" + QByteArray("<array>").repeated(40000) +
                   QByteArray("</array>").repeated(40000) + "</plist>");
    settings.close();

    auto running = start();
    QByteArray output;
    ASSERT_TRUE(waitForOutput(*running, output, "Korvalen: running")) << output.toStdString();
    EXPECT_TRUE(output.contains("Korvalen.plist.unreadable-")) << output.toStdString();
    QElapsedTimer stopping;
    stopping.start();
    KorvalenBinary::signal(*running, SIGTERM);
    ASSERT_TRUE(running->waitForFinished(10000));
    EXPECT_LT(stopping.elapsed(), 5000);
    EXPECT_EQ(running->exitStatus(), QProcess::NormalExit);
}

// The program's output goes to a pipe nobody reads any more, so its first message (the history
// database moved aside) would raise SIGPIPE: the program runs on, answers a second launch, and
// quits on SIGTERM.
TEST_F(KorvalenHostileBinaryTest, RunsOnWhenItsOutputIsAClosedPipe) {
    const QString data = home.path() + "/XDG_DATA_HOME/com.korvalen.Korvalen";
    QDir().mkpath(data);
    QFile garbage(data + "/db");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);

    QProcess running;
    running.setProcessEnvironment(environment);
    running.setChildProcessModifier([out = ends[1]] {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
    });
    running.start(KORVALEN_BINARY_DIR "/korvalen", {"--platform=sim"});
    ::close(ends[1]);
    ASSERT_TRUE(running.waitForStarted(10000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QDir(data).entryList({"db.unreadable-*"}).size() == 1; }, 10000));

    auto second = start();
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
    EXPECT_EQ(running.state(), QProcess::Running);
    KorvalenBinary::signal(running, SIGTERM);
    ASSERT_TRUE(running.waitForFinished(10000));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0);
}

} // namespace
