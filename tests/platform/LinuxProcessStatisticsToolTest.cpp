#include "platform/linux/LinuxProcessStatisticsTool.h"

#include <QFile>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(LinuxProcessStatisticsTool, ReadsOutputLargerThanThePipeWhileTheToolRuns) {
    QTemporaryDir dir;
    QFile file(dir.filePath("big"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray data;
    for (int i = 0; data.size() < 200 * 1024; ++i)
        data += QByteArray::number(i) + " 0.0 0.00\n";
    file.write(data);
    file.close();
    LinuxProcessStatisticsTool tool(QStringLiteral("/bin/cat"), {file.fileName()}, 10000);
    const auto output = tool.run();
    EXPECT_TRUE(output.ok()) << output.error.toStdString();
    EXPECT_EQ(output.data, data);
}

TEST(LinuxProcessStatisticsTool, FailuresAreReported) {
    const struct {
        const char* program;
        QStringList arguments;
        int timeoutMs;
        const char* contains;
    } cases[] = {
        {"/bin/sleep", {"30"}, 200, "did not finish"},
        {"/bin/false", {}, 5000, "exited with status 1"},
        {"/nonexistent/korvalen-procstat", {}, 5000, "Cannot start"},
        {"", {}, 5000, "not installed"},
    };
    for (const auto& c : cases) {
        LinuxProcessStatisticsTool tool(QString::fromLatin1(c.program), c.arguments, c.timeoutMs);
        const auto output = tool.run();
        EXPECT_FALSE(output.ok()) << c.program;
        EXPECT_TRUE(output.error.contains(QString::fromLatin1(c.contains))) << output.error.toStdString();
    }
}

} // namespace

namespace {

// Quitting must not wait for a sample: stop() from another thread ends the run under way (a
// child that would otherwise run for 30 s, well past the test's own timeout) and every later one.
TEST(LinuxProcessStatisticsTool, StopEndsTheRunningSampleAndRefusesLaterOnes) {
    LinuxProcessStatisticsTool tool(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 60000);
    std::promise<ProcessStatisticsTool::Output> result;
    std::thread runner([&] { result.set_value(tool.run()); });
    auto finished = result.get_future();
    // Stop only once the child runs, so the kill path is the one tested.
    EXPECT_EQ(finished.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    tool.stop();
    ASSERT_EQ(finished.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    runner.join();
    const auto output = finished.get();
    EXPECT_TRUE(output.stopped);
    EXPECT_FALSE(output.ok());

    const auto later = tool.run();
    EXPECT_TRUE(later.stopped);
}

} // namespace
