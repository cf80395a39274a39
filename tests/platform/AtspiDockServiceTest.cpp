// The accessibility-bus dock reader against a dock that stops answering: one call runs out of
// time, and the dock is then left alone instead of being asked again and again.

#include "platform/linux/AtspiDockService.h"

#include "support/PrivateBus.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One logged call per line. A log that can't be opened gives an empty list, so the test checks for
// that before it uses last().
QStringList callsIn(const QString& file) {
    QFile log(file);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(AtspiDockServiceTest, ADockThatDoesNotAnswerIsLeftAloneForAWhile) {
    PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no private bus";
    QTemporaryDir dir;
    const QString log = dir.filePath("calls.log");
    QProcess dock;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The fake dock has to join the same private bus as the service, not the bus of the user's
    // session.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    dock.setProcessEnvironment(environment);
    dock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    dock.start("/usr/bin/python3", {KORVALEN_FIXTURES "/dock/hanging_dock.py", log});
    ASSERT_TRUE(dock.waitForStarted(5000));
    // Only the error channel is forwarded, so standard output stays readable here. Waiting for
    // "ready" keeps the service from asking before the dock can answer.
    ASSERT_TRUE(PrivateBus::waitFor(
        [&] { return dock.canReadLine() && dock.readLine().trimmed() == "ready"; }, 15000));

    AtspiDockService service(bus.connect("session"), {"python3"}, 200);
    const auto list = service.tileList(dock.processId());
    ASSERT_TRUE(list.has_value()) << "found by the button that answered";
    EXPECT_EQ(list->path, "/list");
    const QStringList calls = callsIn(log);
    EXPECT_EQ(calls.count("GetRole /second"), 1);
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), "GetRole /second") << "nothing was asked after the call that ran out";

    // An empty result alone could also mean another call that ran out of time. Comparing the log
    // with the earlier copy shows that none of these three requests reached the dock.
    EXPECT_FALSE(service.children(*list).has_value());
    EXPECT_FALSE(service.frame(*list).has_value());
    EXPECT_FALSE(service.tileList(dock.processId()).has_value());
    EXPECT_EQ(callsIn(log), calls) << "the dock is left alone";

    // QProcess kills a child that is still running when it is destroyed and prints a warning, so
    // the dock is ended first.
    dock.terminate();
    dock.waitForFinished(3000);
}

} // namespace
